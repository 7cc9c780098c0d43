// Pictures saved into folders that others write to as well: links planted at
// the names a run might use, and many runs of one stem side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "golden_image.h"
#include "run_program.h"

namespace drawdown::testing {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_EQ(ReadWholeFile(victim), "mine alone\n");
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
  runs.reserve(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(StartTyping(dir, side / (i % 2 == 0 ? "one" : "other"),
                               side / ("err" + std::to_string(i))));
  }
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(WaitForProgram(runs[static_cast<std::size_t>(i)]), 0) << "run " << i;
    EXPECT_EQ(WithoutRangeWarnings(ReadWholeFile(side / ("err" + std::to_string(i)))), "")
        << "run " << i;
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

// The output folder moved while a run waits for its second data file (a
// FIFO, written only once the folder has moved), and a new folder made at
// its old name: the files of every data file are where the folder went,
// and none is at the old name.
TEST(HostileFolder, TheFilesFollowAnOutputFolderMovedDuringTheRun) {
  const fs::path dir = MakeWorkDir("moved-output");
  const fs::path example = SourceDir() / "examples" / "onewell.dat";
  fs::copy_file(example, dir / "first.dat");
  fs::copy_file(example, dir / "third.dat");
  const fs::path fifo = dir / "second.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread mover([&] {
    // Opens once the run opens the second data file, the first one's files all written.
    const int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    fs::rename(dir / "out", dir / "moved");
    fs::create_directory(dir / "out");
    const std::string data = ReadWholeFile(example);
    EXPECT_EQ(write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(writer);
  });
  const ProgramResult result = RunProgram({"--no-window", "-q", "--csv", "--report", "pdf", "-o",
                                           "out", "first.dat", "second.dat", "third.dat"},
                                          "", dir);
  // Should the run have ended without opening the FIFO, the mover goes on.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  mover.join();
  close(reader);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  std::vector<std::string> expected;
  for (const std::string stem : {"first", "second", "third"}) {
    for (const std::string file :
         {"-field.csv", "-mesh.png", "-report.pdf", "-time1.png", "-time2.png"}) {
      expected.push_back(stem + file);
    }
  }
  EXPECT_EQ(Names(dir / "moved"), expected);
  EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{});
}

constexpr char kPrompt[] = "Give the name of the data-file\n----> ";

// A file-size limit below a picture's size: the picture cannot be saved, and
// the run says so as for any other write that fails.
TEST(HostileOutputs, AFileSizeLimitFailsThePictureWithTheGraphicsMessage) {
  const fs::path dir = MakeWorkDir("size-limit");
  const fs::path side = MakeWorkDir("size-limit-side");
  fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
  std::ofstream(side / "answer") << "onewell.dat\n";
  Launch launch;
  launch.in = open((side / "answer").c_str(), O_RDONLY | O_CLOEXEC);
  launch.out = open((side / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  launch.err = open((side / "err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  launch.prepare = [] {
    const rlimit limit{1000, 1000};  // bytes; the mesh picture of this example takes about 1400
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  const int status = WaitForProgram(StartProgram(dir, launch));
  for (const int fd : {launch.in, launch.out, launch.err}) close(fd);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadWholeFile(side / "out"),
            std::string(kPrompt) + "BGI Error: Graphics not initialized (use InitGraph)\r\n");
  EXPECT_EQ(WithoutRangeWarnings(ReadWholeFile(side / "err")),
            "drawdown: cannot save screen to \"onewell-mesh.png\": File too large\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"onewell.dat"});
}

// Standard output or error a pipe that nobody reads: the messages are lost,
// the run's outcome is not.
TEST(HostileOutputs, AClosedPipeChangesNeitherTheStatusNorThePictures) {
  const struct {
    const char* name;
    const char* answer;
    bool closedOut;
    int status;
    std::size_t files;  // in the folder afterwards, the data file's included
  } cases[] = {
      {"run-out", "onewell.dat\n", true, 0, 4},
      {"run-err", "onewell.dat\n", false, 0, 4},
      {"fail-out", "nosuch.dat\n", true, 104, 1},
      {"fail-err", "nosuch.dat\n", false, 104, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = MakeWorkDir(std::string("closed-") + c.name);
    const fs::path side = MakeWorkDir(std::string("closed-side-") + c.name);
    fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
    std::ofstream(side / "answer") << c.answer;
    int unread[2];
    ASSERT_EQ(pipe2(unread, O_CLOEXEC), 0);
    close(unread[0]);
    Launch launch;
    launch.in = open((side / "answer").c_str(), O_RDONLY | O_CLOEXEC);
    (c.closedOut ? launch.out : launch.err) = unread[1];
    EXPECT_EQ(WaitForProgram(StartProgram(dir, launch)), c.status);
    close(launch.in);
    close(unread[1]);
    EXPECT_EQ(Names(dir).size(), c.files);
  }
}

}  // namespace
}  // namespace drawdown::testing
