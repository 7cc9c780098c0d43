#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "model/failure.h"
#include "model/site.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

// The temporary files being written, for the signal handlers, which may run
// on any thread. A slot's folder and name are complete before it is marked
// in use, and unmarked before they change.
struct SignalSlot {
  int folder = -1;
  char name[PATH_MAX] = {};
  std::atomic<bool> inUse{false};
};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads it");
std::array<SignalSlot, 4> signalSlots;

int TakeSignalSlot(int folder, const std::string& name) {
  if (name.size() >= sizeof SignalSlot::name) return -1;
  for (std::size_t i = 0; i < signalSlots.size(); ++i) {
    SignalSlot& slot = signalSlots[i];
    if (slot.inUse.load(std::memory_order_relaxed)) continue;
    slot.folder = folder;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.inUse.store(true, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

void ReleaseSignalSlot(int slot) {
  if (slot >= 0) signalSlots[static_cast<std::size_t>(slot)].inUse.store(false);
}

constexpr char kSuffixCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
// Names already taken cost one try each; 62^6 names make a folder that
// holds all the tries made unlikely to be met by chance.
constexpr int kAttempts = 100;

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Hidden, beside the target, so the rename stays within one file system;
// named after the target, so that one left by a run killed outright says
// whose it was; then a dot and the random suffix. The whole has to fit the
// folder's longest name wherever the target's name does, so the target's
// part is cut as far as that needs (between whole UTF-8 characters, for a
// listing's sake). A target name too long itself is kept whole: making the
// temporary file then fails with the system's reason before anything is
// written, as the rename would at the end.
std::string TemporaryName(const std::string& name, long nameMax) {
  const std::size_t limit = nameMax > 0 ? static_cast<std::size_t>(nameMax) : 0;
  const std::size_t added = 2 + kSuffixLength;
  std::size_t kept = name.size();
  if (kept <= limit && kept + added > limit) {
    kept = limit > added ? limit - added : 0;
    while (kept > 0 && IsUtf8Continuation(name[kept])) --kept;
  }
  // Built in steps: GCC 12 warns falsely of overlap in "." + name + "...".
  std::string temporary(1, '.');
  temporary.append(name, 0, kept);
  temporary += '.';
  temporary.append(kSuffixLength, 'X');
  return temporary;
}

// A new random suffix at the end of `name`: 0 or the system's error number.
int RenewSuffix(std::string& name) {
  std::array<unsigned char, kSuffixLength> random{};
  if (getentropy(random.data(), random.size()) != 0) return errno;
  char* suffix = name.data() + name.size() - kSuffixLength;
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    suffix[i] = kSuffixCharacters[random[i] % (sizeof kSuffixCharacters - 1)];
  }
  return 0;
}

// mkstemp's loop, which knows no folder descriptor: new suffixes until the
// name is free. The mode is 0666 less the umask (or what the folder's
// default ACL says), as for any new file of the user. O_EXCL never follows a
// link: one planted at the name only costs a try. 0 with `fd` open, or the
// system's error number.
int CreateExclusively(int folder, std::string& name, int& fd) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (const int error = RenewSuffix(name); error != 0) return error;
    fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

int AtomicFile::Open(const OutputFolder& folder, const std::string& name) {
  Discard();
  error_ = 0;
  folder_ = folder;
  name_ = name;
  if (const int error = folder_.Open(); error != 0) return error_ = error;
  temporary_ = TemporaryName(name_, folder_.nameMax());
  if (const int error = CreateExclusively(folder_.descriptor(), temporary_, fd_); error != 0) {
    return error_ = error;
  }
  created_ = true;
  slot_ = TakeSignalSlot(folder_.descriptor(), temporary_);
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
  const int folder = folder_.descriptor();
  if (renameat(folder, temporary_.c_str(), folder, name_.c_str()) != 0) return Fail(errno);
  created_ = false;
  ReleaseSignalSlot(slot_);
  slot_ = -1;
  return 0;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (created_) unlinkat(folder_.descriptor(), temporary_.c_str(), 0);
  created_ = false;
  ReleaseSignalSlot(slot_);
  slot_ = -1;
}

int AtomicFile::Fail(int error) {
  error_ = error;
  Discard();
  return error;
}

void WriteFileAtomically(const OutputFolder& folder, const std::string& name,
                         std::string_view bytes) {
  AtomicFile file;
  int error = file.Open(folder, name);
  if (error == 0) error = file.Write(bytes);
  if (error == 0) error = file.Commit();
  if (error != 0) {
    throw Failure(
        kWriteFailed, site.location(),
        "cannot write " + Quoted(folder.PathOf(name).string()) + ": " + std::strerror(error));
  }
}

void DiscardAtomicFilesInSignal() {
  for (const SignalSlot& slot : signalSlots) {
    if (slot.inUse.load(std::memory_order_acquire)) unlinkat(slot.folder, slot.name, 0);
  }
}

}  // namespace drawdown
