// Pictures saved into folders that others write to as well: links planted at
// the names a run might use, and many runs of one stem side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "golden_image.h"
#include "run_program.h"

namespace drawdown::testing {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Starts the program with the file `answer` on standard input; its standard
// error goes to `err`.
pid_t StartTyping(const fs::path& dir, const fs::path& answer, const fs::path& err) {
  Launch launch;
  launch.in = open(answer.c_str(), O_RDONLY | O_CLOEXEC);
  launch.err = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = StartProgram(dir, launch);
  close(launch.in);
  close(launch.err);
  return pid;
}

// Another user's links at every name the run saves to, and at the fixed
// temporary names earlier versions used, all pointing at a file of ours.
TEST(HostileFolder, LinksAtThePictureNamesLeaveTheirTargetUntouched) {
  const fs::path dir = MakeWorkDir("planted-links");
  const fs::path victim = MakeWorkDir("planted-links-victim") / "private";
  std::ofstream(victim) << "mine alone\n";
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
  const std::vector<std::string> screens = {"mesh", "time1", "time2"};
  for (const std::string& screen : screens) {
    fs::create_symlink(victim, dir / ("onewell-" + screen + ".png"));
    fs::create_symlink(victim, dir / ("onewell-" + screen + ".png.tmp"));
  }

  const ProgramResult result = RunProgram("onewell.dat\n", dir);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(Slurp(victim), "mine alone\n");
  EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  for (const std::string& screen : screens) {
    SCOPED_TRACE(screen);
    const fs::path picture = dir / ("onewell-" + screen + ".png");
    // The picture replaced the link; the stray link stays as it was.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(picture)));
    EXPECT_EQ(MatchGolden(picture, "onewell-" + screen), "");
    EXPECT_EQ(fs::read_symlink(dir / ("onewell-" + screen + ".png.tmp")), victim);
  }
  EXPECT_EQ(Names(dir).size(), 1 + 2 * screens.size());  // nothing left behind
}

// A hundred runs at once in one folder, half of them of another data file of
// the same stem: every run succeeds and every picture is one run's whole.
TEST(HostileFolder, AHundredRunsInOneFolderAllSaveWholePictures) {
  const fs::path dir = MakeWorkDir("parallel");
  const fs::path side = MakeWorkDir("parallel-side");
  fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
  fs::create_directory(dir / "other");
  fs::copy_file(SourceDir() / "examples" / "wells.dat", dir / "other" / "onewell.dat");
  std::ofstream(side / "one") << "onewell.dat\n";
  std::ofstream(side / "other") << "other/onewell.dat\n";

  constexpr int kRuns = 100;
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(StartTyping(dir, side / (i % 2 == 0 ? "one" : "other"),
                               side / ("err" + std::to_string(i))));
  }
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(WaitForProgram(runs[static_cast<std::size_t>(i)]), 0) << "run " << i;
    EXPECT_EQ(Slurp(side / ("err" + std::to_string(i))), "") << "run " << i;
  }
  // The files of the two data files, and only those; wells.dat has a third time.
  EXPECT_EQ(Names(dir),
            (std::vector<std::string>{"onewell-mesh.png", "onewell-time1.png", "onewell-time2.png",
                                      "onewell-time3.png", "onewell.dat", "other"}));
  for (const std::string screen : {"mesh", "time1", "time2"}) {
    const fs::path picture = dir / ("onewell-" + screen + ".png");
    const bool whole = MatchGolden(picture, "onewell-" + screen).empty() ||
                       MatchGolden(picture, "wells-" + screen).empty();
    EXPECT_TRUE(whole) << picture;
  }
  EXPECT_EQ(MatchGolden(dir / "onewell-time3.png", "wells-time3"), "");
}

}  // namespace
}  // namespace drawdown::testing
