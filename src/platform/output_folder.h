// The folder a run writes its files into.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace drawdown {

// A folder held open by one descriptor: every file of a run is made,
// renamed and removed relative to it, so the files follow the folder when it
// is moved or renamed during the run, and no name is looked up again along a
// path that may have changed. Copies share the descriptor, which is closed
// with the last of them. For one thread at a time.
class OutputFolder {
 public:
  // The working folder.
  OutputFolder() : OutputFolder(std::filesystem::path()) {}
  // `path` as the user named it; empty: the working folder.
  explicit OutputFolder(std::filesystem::path path);

  // Opens the folder, unless this or a copy did so already: 0, or the
  // system's error number (the next call tries again).
  int Open();
  // The folder's descriptor, or -1 while it is not open.
  int descriptor() const;
  // The longest file name the folder takes, in bytes (once it is open).
  long nameMax() const;
  // The file `name` of the folder, as messages name it: under the path the
  // user gave, wherever the folder went since.
  std::filesystem::path PathOf(std::string_view name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Descriptor;

  std::filesystem::path path_;
  std::shared_ptr<Descriptor> descriptor_;
};

// Creates `folder` with its missing parents, checks that files can be made
// in it and opens it. False with `detail` naming the folder and the system's
// reason.
bool PrepareOutputFolder(OutputFolder& folder, std::string& detail);

}  // namespace drawdown
