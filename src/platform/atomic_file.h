// Files a user keeps, written so that nobody ever sees half of one: the
// bytes go to a unique temporary file in the same folder, which is then
// renamed over the target.
#pragma once

#include <string>
#include <string_view>

#include "platform/output_folder.h"

namespace drawdown {

// Writes `bytes` to the file `name` (a name, no folders) of `folder`,
// opening the folder if it is not open yet: a unique temporary file in the
// folder, created exclusively and without following links (mode 0666 less
// the umask), written whole, then renamed over `name`, all relative to the
// folder's descriptor. On any failure the temporary file is removed and
// Failure kWriteFailed is thrown at the current site, its detail naming the
// file (folder.PathOf) and the system's reason.
void WriteFileAtomically(const OutputFolder& folder, const std::string& name,
                         std::string_view bytes);

// The same in pieces: Open, any number of Write, then Commit. A file that is
// not committed, or whose Commit fails, leaves nothing behind, also when the
// folder was moved meanwhile. The calls return 0 or the system's error
// number; after a failure the file is discarded and later calls fail with
// the same number.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Discard(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for the file `name` of `folder`, opening the
  // folder if need be (a file open before is discarded).
  int Open(const OutputFolder& folder, const std::string& name);
  int Write(std::string_view bytes);
  // Closes the temporary file and renames it over the target.
  int Commit();
  // Removes the temporary file, if one is open.
  void Discard();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int Fail(int error);

  OutputFolder folder_;    // held, so its descriptor outlives the temporary file
  std::string name_;       // the target's name in the folder
  std::string temporary_;  // the temporary file's name in the folder
  int fd_ = -1;
  bool created_ = false;  // the temporary file exists under its name
  int slot_ = -1;         // where the signal handler finds the temporary file
  int error_ = 0;
};

// For the signal handlers (async-signal-safe): removes the temporary files of
// the writes in progress, if any.
void DiscardAtomicFilesInSignal();

}  // namespace drawdown
