#include "run/file_failures.h"

#include <cstdio>

#include "text/quoted.h"

namespace drawdown {

std::string Source(const std::string& file) {
  if (file == "-") return "stdin";
  return Escaped(file);
}

void Report(const Failure& failure, std::string_view source) {
  Failure::MessageRoom room;
  const std::string_view message = failure.Message(room);
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(source.size()), source.data(),
               failure.detail().c_str());
}

int EachFile(const std::vector<std::string>& files,
             const std::function<int(const std::string&)>& runFile) {
  int status = 0;
  for (const std::string& file : files) {
    const int fileStatus = runFile(file);
    if (status == 0) status = fileStatus;
  }
  return status;
}

}  // namespace drawdown
