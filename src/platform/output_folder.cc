#include "platform/output_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "model/quoted.h"

namespace drawdown {

bool PrepareOutputFolder(const std::filesystem::path& folder, std::string& detail) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && !std::filesystem::is_directory(folder, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  // Writing a file needs write and search permission on its folder.
  if (!error && access(folder.c_str(), W_OK | X_OK) != 0) {
    error = std::error_code(errno, std::generic_category());
  }
  if (!error) return true;
  detail = "cannot write to the output folder " + Quoted(folder.string()) + ": " + error.message();
  return false;
}

}  // namespace drawdown
