// Every example through the real program, as a user runs it without a
// display: each screen is saved as a PNG file, compared pixel by pixel with
// the golden pictures in tests/golden/ (`make golden` records them anew).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden_image.h"
#include "run_program.h"

namespace drawdown::testing {
namespace {

namespace fs = std::filesystem;

struct ExampleCase {
  std::string stem;    // examples/<stem>.dat
  int times;           // contour screens after the mesh screen
  std::string golden;  // the golden pictures it must give: <golden>-mesh, <golden>-time1, ...
};

void PrintTo(const ExampleCase& c, std::ostream* out) { *out << c.stem; }

// The data file copied into a fresh folder, so its name is typed as short
// and relative as a user at the project root would type it.
fs::path WorkDirWith(const std::string& test, const std::string& stem) {
  fs::path dir = MakeWorkDir(test);
  fs::copy_file(SourceDir() / "examples" / (stem + ".dat"), dir / (stem + ".dat"));
  return dir;
}

std::string Screen(int time) { return time == 0 ? "mesh" : "time" + std::to_string(time); }

class Examples : public ::testing::TestWithParam<ExampleCase> {};

// After the typed name the input ends, and every key then leaves its screen.
TEST_P(Examples, RunToTheEndAndDrawTheGoldenPictures) {
  const ExampleCase& c = GetParam();
  const fs::path dir = WorkDirWith("example-" + c.stem, c.stem);
  const ProgramResult result = RunProgram(c.stem + ".dat\n", dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("Runtime error"), std::string::npos) << result.out;
  for (int time = 0; time <= c.times; ++time) {
    const std::string screen = Screen(time);
    SCOPED_TRACE(screen);
    const fs::path picture = dir / (c.stem + "-" + screen + ".png");
    ASSERT_TRUE(fs::exists(picture)) << picture;
    const std::string mismatch = MatchGolden(picture, c.golden + "-" + screen);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
  }
  EXPECT_FALSE(fs::exists(dir / (c.stem + "-" + Screen(c.times + 1) + ".png")));
}

// The three mesh modes give the same nodes, so the same pictures.
INSTANTIATE_TEST_SUITE_P(
    All, Examples,
    ::testing::Values(ExampleCase{"onewell", 2, "onewell"}, ExampleCase{"mode0", 2, "onewell"},
                      ExampleCase{"mode2", 2, "onewell"}, ExampleCase{"wells", 3, "wells"},
                      ExampleCase{"largest", 5, "largest"}),
    [](const ::testing::TestParamInfo<ExampleCase>& tested) { return tested.param.stem; });

struct EscapeCase {
  std::string name;
  std::string keys;  // after the typed name, one byte a key
  int screens;       // saved before the run ends
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class EscapeEndsTheRun : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeEndsTheRun, WithStatusZeroAndNoLaterScreen) {
  const EscapeCase& c = GetParam();
  const fs::path dir = WorkDirWith("escape-" + c.name, "onewell");
  const ProgramResult result = RunProgram("onewell.dat\n" + c.keys, dir);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("Runtime error"), std::string::npos) << result.out;
  for (int time = 0; time <= 2; ++time) {
    const fs::path picture = dir / ("onewell-" + Screen(time) + ".png");
    EXPECT_EQ(fs::exists(picture), time < c.screens) << picture;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EscapeEndsTheRun,
                         ::testing::Values(EscapeCase{"OnTheMeshScreen", "\x1b", 1},
                                           EscapeCase{"OnTheFirstContourScreen", " \x1b", 2},
                                           EscapeCase{"OnTheLastContourScreen", "ab\x1b", 3}),
                         [](const ::testing::TestParamInfo<EscapeCase>& tested) {
                           return tested.param.name;
                         });

// SDL's drivers that show no window count as no display, so the screens are
// saved; a run that waited before an unseen window would end by the alarm.
TEST(NoDisplay, DriversThatShowNoWindowSaveThePictures) {
  for (const char* driver : {"offscreen", "dummy", "evdev"}) {
    SCOPED_TRACE(driver);
    const fs::path dir = WorkDirWith(std::string("driver-") + driver, "onewell");
    const fs::path answer = MakeWorkDir(std::string("driver-answer-") + driver) / "answer";
    std::ofstream(answer) << "onewell.dat\n";
    Launch launch;
    launch.in = open(answer.c_str(), O_RDONLY | O_CLOEXEC);
    launch.prepare = [driver] {
      setenv("SDL_VIDEODRIVER", driver, 1);
      alarm(60);
    };
    EXPECT_EQ(WaitForProgram(StartProgram(dir, launch)), 0);
    close(launch.in);
    for (int time = 0; time <= 2; ++time) {
      const fs::path picture = dir / ("onewell-" + Screen(time) + ".png");
      EXPECT_EQ(MatchGolden(picture, "onewell-" + Screen(time)), "") << picture;
    }
  }
}

// A node far outside the window cannot become a pixel: the mesh screen
// fails there, is closed unsaved, and then the message names the node.
TEST(ScreenFailure, ClosesTheScreenAndReportsTheNode) {
  const fs::path dir = MakeWorkDir("screen-failure");
  fs::copy_file(SourceDir() / "examples" / "mode0.dat", dir / "far.dat");
  std::string text = ReadWholeFile(dir / "far.dat");
  // Node 9, the last listed, moves a million metres to the right.
  const std::string last = "100 0   100 50   100 100";
  text.replace(text.find(last), last.size(), "100 0   100 50   100000000 100");
  std::ofstream(dir / "far.dat", std::ios::binary) << text;

  const ProgramResult result = RunProgram("far.dat\n", dir);
  EXPECT_EQ(result.status, 207);
  EXPECT_NE(result.out.find("Runtime error 207 at 0600:0006.\r\n"), std::string::npos)
      << result.out;
  // The half-drawn screen is closed without leaving a picture behind.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"far.dat"});
}

}  // namespace
}  // namespace drawdown::testing
