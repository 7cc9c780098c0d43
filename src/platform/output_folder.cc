#include "platform/output_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

#include "text/quoted.h"

namespace drawdown {

struct OutputFolder::Descriptor {
  Descriptor() = default;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int fd = -1;
  long nameMax = NAME_MAX;
};

OutputFolder::OutputFolder(std::filesystem::path path)
    : path_(std::move(path)), descriptor_(std::make_shared<Descriptor>()) {}

int OutputFolder::Open() {
  if (descriptor_->fd >= 0) return 0;
  // O_PATH: the files are made relative to the folder, never through a
  // descriptor of it, so searching it is all that opening it needs.
  const int fd = open(path_.empty() ? "." : path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  descriptor_->fd = fd;
  // Most file systems take 255 bytes; some take fewer.
  const long nameMax = fpathconf(fd, _PC_NAME_MAX);
  if (nameMax > 0) descriptor_->nameMax = nameMax;
  return 0;
}

int OutputFolder::descriptor() const { return descriptor_->fd; }

long OutputFolder::nameMax() const { return descriptor_->nameMax; }

bool PrepareOutputFolder(OutputFolder& folder, std::string& detail) {
  const std::filesystem::path& path = folder.path();
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error && !std::filesystem::is_directory(path, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  // Writing a file needs write and search permission on its folder.
  if (!error && access(path.c_str(), W_OK | X_OK) != 0) {
    error = std::error_code(errno, std::generic_category());
  }
  if (!error) {
    if (const int opened = folder.Open(); opened != 0) {
      error = std::error_code(opened, std::generic_category());
    }
  }
  if (!error) return true;
  detail = "cannot write to the output folder " + Quoted(path.string()) + ": " + error.message();
  return false;
}

}  // namespace drawdown
