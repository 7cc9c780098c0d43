// Output files written whole or not at all.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "model/failure.h"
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
  WriteFileAtomically(target, bytes);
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
    fs::path target;
    const char* reason;
    rlim_t limit;
  } cases[] = {
      {dir / "missing" / "field.csv", "No such file or directory", RLIM_INFINITY},
      {dir / "plain" / "field.csv", "Not a directory", RLIM_INFINITY},
      {dir / "taken.csv", "Is a directory", RLIM_INFINITY},
      {dir / "big.csv", "File too large", 10},
  };
  const std::set<std::string> before = Entries(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.string());
    try {
      WithFileSizeLimit(c.limit, [&] { WriteFileAtomically(c.target, "0123456789abcdef\n"); });
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), kWriteFailed);
      EXPECT_EQ(failure.detail(), "cannot write \"" + c.target.string() + "\": " + c.reason);
    }
    EXPECT_EQ(Entries(dir), before);
  }
}

}  // namespace
}  // namespace drawdown
