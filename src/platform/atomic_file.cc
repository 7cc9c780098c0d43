#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "model/failure.h"
#include "model/quoted.h"
#include "model/site.h"

namespace drawdown {
namespace {

// The temporary files being written, for the signal handlers. A slot's name
// is complete before it is marked in use, and unmarked before it changes.
struct SignalSlot {
  char path[4096] = {};
  volatile sig_atomic_t inUse = 0;
};
std::array<SignalSlot, 4> signalSlots;

int TakeSignalSlot(const std::string& path) {
  if (path.size() >= sizeof SignalSlot::path) return -1;
  for (std::size_t i = 0; i < signalSlots.size(); ++i) {
    if (signalSlots[i].inUse != 0) continue;
    std::memcpy(signalSlots[i].path, path.c_str(), path.size() + 1);
    signalSlots[i].inUse = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void ReleaseSignalSlot(int slot) {
  if (slot >= 0) signalSlots[static_cast<std::size_t>(slot)].inUse = 0;
}

// mkstemp makes its file 0600; a kept file gets the mode any new file of the
// user gets. Reading the umask means setting it, which is safe while no other
// thread makes files: the threads that draw screens ahead only draw and encode.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Hidden, beside the target, so the rename stays within one file system.
std::string TemporaryPattern(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Built in steps: GCC 12 warns falsely of overlap in "." + name + "...".
  std::string name(1, '.');
  name += path.filename().string();
  name += ".XXXXXX";
  return (folder / name).string();
}

}  // namespace

int AtomicFile::Open(const std::filesystem::path& path) {
  Discard();
  error_ = 0;
  target_ = path;
  temporary_ = TemporaryPattern(path);
  // mkstemp creates with O_CREAT | O_EXCL, which never follows a link: a
  // link planted at the name fails the attempt and another name is tried.
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) return error_ = errno;
  created_ = true;
  slot_ = TakeSignalSlot(temporary_);
  if (fchmod(fd_, NewFileMode()) != 0) return Fail(errno);
  return 0;
}

int AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Fail(errno);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int AtomicFile::Commit() {
  if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
  // A full disk may show only when the file is closed.
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(errno);
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
  created_ = false;
  ReleaseSignalSlot(slot_);
  slot_ = -1;
  return 0;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (created_) unlink(temporary_.c_str());
  created_ = false;
  ReleaseSignalSlot(slot_);
  slot_ = -1;
}

int AtomicFile::Fail(int error) {
  error_ = error;
  Discard();
  return error;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  AtomicFile file;
  int error = file.Open(path);
  if (error == 0) error = file.Write(bytes);
  if (error == 0) error = file.Commit();
  if (error != 0) {
    throw Failure(kWriteFailed, site.location(),
                  "cannot write " + Quoted(path.string()) + ": " + std::strerror(error));
  }
}

void DiscardAtomicFilesInSignal() {
  for (SignalSlot& slot : signalSlots) {
    if (slot.inUse != 0) unlink(slot.path);
  }
}

}  // namespace drawdown
