// Output files written whole or not at all.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "model/failure.h"
#include "platform/output_folder.h"
#include "run_program.h"

namespace drawdown {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    names.insert(entry.path().lexically_relative(dir).string());
  }
  return names;
}

TEST(AtomicFile, ReplacesTheTargetWithTheWholeTextAndLeavesNothingElse) {
  const fs::path dir = testing::MakeWorkDir("atomic-ok");
  const fs::path target = dir / "field.csv";
  std::ofstream(dir / "elsewhere.csv") << "keep me";
  fs::create_symlink("elsewhere.csv", target);
  const mode_t before = umask(022);
  const std::string bytes = std::string(100000, 'x') + "end\n";
  WriteFileAtomically(OutputFolder(dir), "field.csv", bytes);
  umask(before);
  EXPECT_EQ(testing::ReadWholeFile(target), bytes);
  // The link is replaced, not followed.
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(testing::ReadWholeFile(dir / "elsewhere.csv"), "keep me");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"elsewhere.csv", "field.csv"}));
}

// Runs `write` with the largest file this process may write set to `bytes`.
void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& write) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = bytes;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  try {
    write();
  } catch (...) {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    throw;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
}

// Each way of failing (no folder, a file where the folder should be, a
// folder where the file should be, a write cut short) says which file and
// why, and leaves the folder as it was: no target, no temporary file.
TEST(AtomicFile, FailsNamingTheFileAndLeavesNoTrace) {
  const fs::path dir = testing::MakeWorkDir("atomic-fail");
  std::ofstream(dir / "plain") << "a file";
  fs::create_directory(dir / "taken.csv");
  std::ofstream(dir / "taken.csv" / "inside") << "x";
  const struct {
    fs::path folder;
    std::string name;
    const char* reason;
    rlim_t limit;
  } cases[] = {
      {dir / "missing", "field.csv", "No such file or directory", RLIM_INFINITY},
      {dir / "plain", "field.csv", "Not a directory", RLIM_INFINITY},
      {dir, "taken.csv", "Is a directory", RLIM_INFINITY},
      {dir, "big.csv", "File too large", 10},
  };
  const std::set<std::string> before = Entries(dir);
  for (const auto& c : cases) {
    const fs::path target = c.folder / c.name;
    SCOPED_TRACE(target.string());
    try {
      WithFileSizeLimit(c.limit, [&] {
        WriteFileAtomically(OutputFolder(c.folder), c.name, "0123456789abcdef\n");
      });
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), kWriteFailed);
      EXPECT_EQ(failure.detail(), "cannot write \"" + target.string() + "\": " + c.reason);
    }
    EXPECT_EQ(Entries(dir), before);
  }
}

// The one entry of `dir`, or "" when it holds none or several.
std::string OnlyEntry(const fs::path& dir) {
  const std::set<std::string> names = Entries(dir);
  return names.size() == 1 ? *names.begin() : "";
}

// Every name as long as the folder takes saves, though the temporary file's
// name adds a prefix and a suffix to it; the temporary name keeps within
// the limit, starts with as much of the target's name as fits and cuts no
// UTF-8 character. One byte more fails with the system's reason.
TEST(AtomicFile, SavesEveryNameAsLongAsTheFolderTakes) {
  const fs::path dir = testing::MakeWorkDir("atomic-long-names");
  const long nameMax = pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(nameMax, 16);
  const auto limit = static_cast<std::size_t>(nameMax);
  std::string accented;  // "é" is two bytes: a name of them is cut between two or in one
  while (accented.size() + 3 <= limit) accented += "\xc3\xa9";
  const std::string names[] = {
      std::string(limit - 7, 'a'),  // 248 bytes for the usual 255
      std::string(limit - 1, 'b'), std::string(limit, 'c'), accented, "d" + accented,
  };
  int folder = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const fs::path here = dir / std::to_string(folder++);
    fs::create_directory(here);
    AtomicFile file;
    ASSERT_EQ(file.Open(OutputFolder(here), name), 0);
    const std::string temporary = OnlyEntry(here);
    // As long as the limit allows, but for the byte of a character not cut.
    EXPECT_LE(temporary.size(), limit);
    EXPECT_GE(temporary.size(), limit - 1);
    // "." + the start of the name + "." + 6 characters.
    ASSERT_GE(temporary.size(), 9u);
    const std::string start = temporary.substr(1, temporary.size() - 8);
    EXPECT_EQ(temporary[0], '.');
    EXPECT_EQ(temporary[temporary.size() - 7], '.');
    EXPECT_EQ(name.rfind(start, 0), 0u) << temporary;
    // The first byte left out begins a character (a continuation byte is 10xxxxxx).
    EXPECT_NE(static_cast<unsigned char>(name[start.size()]) & 0xC0, 0x80) << temporary;
    ASSERT_EQ(file.Write(name), 0);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(Entries(here), std::set<std::string>{name});
    EXPECT_EQ(testing::ReadWholeFile(here / name), name);
  }

  const std::string tooLong(limit + 1, 'e');
  try {
    WriteFileAtomically(OutputFolder(dir), tooLong, "x");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.detail(),
              "cannot write \"" + (dir / tooLong).string() + "\": " + std::strerror(ENAMETOOLONG));
  }
  EXPECT_EQ(Entries(dir).size(), std::size(names) * 2);  // the folders and their one file each
}

// The folder renamed while files are being written, and a new folder made at
// its old name: the files written then and those begun afterwards all go
// where the folder went, a file given up leaves nothing there, and nothing
// is made at the old name.
TEST(AtomicFile, FilesFollowTheirFolderWhenItMoves) {
  const fs::path parent = testing::MakeWorkDir("atomic-moved");
  const fs::path named = parent / "out";
  const fs::path moved = parent / "moved";
  fs::create_directory(named);
  const OutputFolder folder(named);
  AtomicFile kept;
  AtomicFile dropped;
  ASSERT_EQ(kept.Open(folder, "kept.csv"), 0);
  ASSERT_EQ(dropped.Open(folder, "dropped.csv"), 0);
  ASSERT_EQ(kept.Write("written before "), 0);
  fs::rename(named, moved);
  fs::create_directory(named);
  EXPECT_EQ(kept.Write("and after the move\n"), 0);
  EXPECT_EQ(kept.Commit(), 0);
  dropped.Discard();
  WriteFileAtomically(folder, "later.csv", "begun after the move\n");
  EXPECT_EQ(Entries(moved), (std::set<std::string>{"kept.csv", "later.csv"}));
  EXPECT_EQ(testing::ReadWholeFile(moved / "kept.csv"), "written before and after the move\n");
  EXPECT_EQ(testing::ReadWholeFile(moved / "later.csv"), "begun after the move\n");
  EXPECT_TRUE(Entries(named).empty());
}

}  // namespace
}  // namespace drawdown
