#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/failure.h"
#include "model/site.h"

namespace drawdown {
namespace {

// The temporary file being written, for the Ctrl-C handler.
char signalTemporary[4096] = {};
volatile sig_atomic_t signalTemporarySet = 0;

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
  throw Failure(kWriteFailed, site.location(),
                "cannot write \"" + path.string() + "\": " + std::strerror(error));
}

// mkstemp makes its file 0600; a kept file gets the mode any new file of the
// user gets. Reading the umask means setting it, which is safe with one thread.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Hidden, beside the target, so the rename stays within one file system.
std::string TemporaryPattern(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string name = ".";
  name.append(path.filename().string()).append(".XXXXXX");
  return (folder / name).string();
}

// The open temporary file; it goes unless renamed into place.
class TemporaryFile {
 public:
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
    if (path_.size() < sizeof signalTemporary) {
      std::memcpy(signalTemporary, path_.c_str(), path_.size() + 1);
      signalTemporarySet = 1;
    }
  }
  ~TemporaryFile() {
    signalTemporarySet = 0;
    if (fd_ >= 0) close(fd_);
    if (!kept_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // 0 or the system's error number.
  int Write(std::string_view bytes) const {
    if (fchmod(fd_, NewFileMode()) != 0) return errno;
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return errno;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
  }
  // A full disk may show only when the file is closed.
  int Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }
  int RenameTo(const std::filesystem::path& target) {
    if (std::rename(path_.c_str(), target.c_str()) != 0) return errno;
    kept_ = true;
    return 0;
  }

 private:
  std::string path_;
  int fd_;
  bool kept_ = false;
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::string pattern = TemporaryPattern(path);
  // mkstemp creates with O_CREAT | O_EXCL, which never follows a link.
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  TemporaryFile file(std::move(pattern), fd);
  int error = file.Write(bytes);
  if (error == 0) error = file.Close();
  if (error == 0) error = file.RenameTo(path);
  if (error != 0) Fail(path, error);
}

void DiscardAtomicFileInSignal() {
  if (signalTemporarySet != 0) unlink(signalTemporary);
}

}  // namespace drawdown
