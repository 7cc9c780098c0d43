// Files a user keeps, written so that nobody ever sees half of one: the
// bytes go to a unique temporary file in the same folder, which is then
// renamed over the target.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace drawdown {

// Writes `bytes` to `path`: a unique temporary file in the same folder,
// created exclusively and without following links (mode 0666 less the
// umask), written whole, then renamed over `path`. On any failure the
// temporary file is removed and Failure kWriteFailed is thrown at the
// current site, its detail naming the file and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same in pieces: Open, any number of Write, then Commit. A file that is
// not committed, or whose Commit fails, leaves nothing behind. The calls
// return 0 or the system's error number; after a failure the file is
// discarded and later calls fail with the same number.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Discard(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for `path` (a file open before is discarded).
  int Open(const std::filesystem::path& path);
  int Write(std::string_view bytes);
  // Closes the temporary file and renames it over the target.
  int Commit();
  // Removes the temporary file, if one is open.
  void Discard();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int Fail(int error);

  std::filesystem::path target_;
  std::string temporary_;
  int fd_ = -1;
  bool created_ = false;  // the temporary file exists under its name
  int slot_ = -1;         // where the signal handler finds the temporary name
  int error_ = 0;
};

// For the signal handlers (async-signal-safe): removes the temporary files of
// the writes in progress, if any.
void DiscardAtomicFilesInSignal();

}  // namespace drawdown
