// The command line through the real program, without a display: data files
// run in turn, the output folder, standard input as "-", help, version and
// the usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden_image.h"
#include "run_program.h"

namespace drawdown::testing {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string OneWell() { return ReadWholeFile(SourceDir() / "examples" / "onewell.dat"); }

// The one-well example's three screens saved as <folder>/<stem>-*.png, each
// equal to the golden picture of the example.
void ExpectOneWellScreens(const fs::path& folder, const std::string& stem) {
  for (const std::string screen : {"mesh", "time1", "time2"}) {
    std::string file = stem;
    const fs::path picture = folder / file.append("-").append(screen).append(".png");
    ASSERT_TRUE(fs::exists(picture)) << picture;
    const std::string mismatch = MatchGolden(picture, "onewell-" + screen);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
  }
  EXPECT_FALSE(fs::exists(folder / (stem + "-time3.png")));
}

// Every entry of a folder, below it too, as paths relative to it.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file that fails and one that cannot be opened come before a good one:
// each failure is reported under its file's name, the good file is still
// saved, and the status is the first failure's. Keys on standard input are
// not read: without a window nothing waits for a key.
TEST(CommandLine, RunsEveryFileAndEndsWithTheFirstFailure) {
  const fs::path dir = MakeWorkDir("cli-files");
  std::string bad = OneWell();
  bad.replace(bad.find("40 60 0.005"), 11, "40 6,0 0.005");  // line 5, column 4
  WriteText(dir / "bad.dat", bad);
  WriteText(dir / "onewell.dat", OneWell());

  const ProgramResult result =
      RunProgram({"-q", "bad.dat", "nosuch.dat", "onewell.dat"}, "\x1b\x1b\x1b", dir);
  EXPECT_EQ(result.status, 106);
  EXPECT_EQ(result.out, "Runtime error 106 at 0005:0004.\r\nRuntime error 104 at 0001:0001.\r\n");
  const std::vector<std::string> err = Lines(result.err);
  ASSERT_EQ(err.size(), 2U) << result.err;
  EXPECT_EQ(err[0].rfind("bad.dat: data file line 5, column 4: ", 0), 0U) << err[0];
  EXPECT_EQ(err[1].rfind("nosuch.dat: data file \"nosuch.dat\" could not be opened", 0), 0U)
      << err[1];
  EXPECT_FALSE(fs::exists(dir / "bad-mesh.png"));
  ExpectOneWellScreens(dir, "onewell");
}

// The folder and its parents are made; nothing goes to the working folder.
TEST(CommandLine, SavesIntoANewNestedOutputFolder) {
  const fs::path dir = MakeWorkDir("cli-output-dir");
  WriteText(dir / "onewell.dat", OneWell());
  const ProgramResult result = RunProgram({"onewell.dat", "--output-dir", "maps/a/b"}, "", dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "");
  ExpectOneWellScreens(dir / "maps" / "a" / "b", "onewell");
  EXPECT_FALSE(fs::exists(dir / "onewell-mesh.png"));
}

// Given twice, the last folder is the one used; the first is not even made.
TEST(CommandLine, TheLastOutputFolderGivenWins) {
  const fs::path dir = MakeWorkDir("cli-output-dir-twice");
  WriteText(dir / "onewell.dat", OneWell());
  const ProgramResult result =
      RunProgram({"-o", "first", "onewell.dat", "--output-dir", "second"}, "", dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  ExpectOneWellScreens(dir / "second", "onewell");
  EXPECT_FALSE(fs::exists(dir / "first"));
}

TEST(CommandLine, ReadsADashFromStandardInput) {
  const fs::path dir = MakeWorkDir("cli-stdin");
  const ProgramResult result = RunProgram({"-o", "out", "-"}, OneWell(), dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  ExpectOneWellScreens(dir / "out", "stdin");
}

// The dialogue takes 20 characters of a name; the command line all of them.
TEST(CommandLine, UsesALongNameWhole) {
  const fs::path dir = MakeWorkDir("cli-long-name");
  const std::string folder = "a folder with a long name";
  fs::create_directory(dir / folder);
  WriteText(dir / folder / "the one-well example.dat", OneWell());
  const ProgramResult result =
      RunProgram({folder + "/the one-well example.dat", folder + "/not there either.dat"}, "", dir);
  EXPECT_EQ(result.status, 104);
  ExpectOneWellScreens(dir, "the one-well example");
  EXPECT_NE(result.err.find("data file \"" + folder + "/not there either.dat\" could not"),
            std::string::npos)
      << result.err;
}

// A data file whose name begins with a dot still makes files a listing
// shows: the stem drops its leading dots, and dots alone give "stdin".
TEST(CommandLine, NamesNoOutputFileWithALeadingDot) {
  const struct {
    const char* file;
    const char* stem;
  } cases[] = {{".dat", "dat"}, {"cases/.dat", "dat"}, {"..dat", "stdin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path dir = MakeWorkDir("cli-dot-name");
    fs::create_directory(dir / "cases");
    WriteText(dir / c.file, OneWell());
    const ProgramResult result = RunProgram({"--csv", "-o", "out", c.file}, "", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stem = c.stem;
    EXPECT_EQ(Entries(dir / "out"),
              (std::set<std::string>{stem + "-field.csv", stem + "-mesh.png", stem + "-time1.png",
                                     stem + "-time2.png"}));
  }
}

// The project's version as CMakeLists.txt declares it.
std::string ProjectVersion() {
  const std::string cmake = ReadWholeFile(SourceDir() / "CMakeLists.txt");
  std::smatch match;
  EXPECT_TRUE(
      std::regex_search(cmake, match, std::regex(R"(project\(drawdown VERSION ([0-9.]+))")));
  return match[1];
}

TEST(CommandLine, PrintsTheVersionOfTheProject) {
  const fs::path dir = MakeWorkDir("cli-version");
  for (const std::string option : {"-V", "--version"}) {
    const ProgramResult result = RunProgram({option}, "", dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "drawdown " + ProjectVersion() + "\n") << option;
    EXPECT_EQ(result.err, "");
  }
}

// Every option on a line of its own, with no run.
TEST(CommandLine, HelpListsEveryOption) {
  const fs::path dir = MakeWorkDir("cli-help");
  for (const std::string option : {"-h", "--help"}) {
    const ProgramResult result = RunProgram({option, "nosuch.dat"}, "", dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find("Runtime error"), std::string::npos);
    const std::vector<std::string> lines = Lines(result.out);
    for (const std::string name : {"FILE", "-o,--output-dir DIR", "--no-window", "-q,--quiet",
                                   "--report FORMAT:pdf|svg|png", "-h,--help", "-V,--version"}) {
      const auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind("  " + name + " ", 0) == 0;
      });
      EXPECT_EQ(count, 1) << name << " in\n" << result.out;
    }
  }
}

struct UsageCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string named;  // what the message must name
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageError : public ::testing::TestWithParam<UsageCase> {};

// Status 2, a line naming the problem and the hint; nothing read or written.
TEST_P(UsageError, EndsWithStatusTwoAndWritesNothing) {
  const UsageCase& c = GetParam();
  const fs::path dir = MakeWorkDir("cli-usage-" + c.name);
  WriteText(dir / "onewell.dat", OneWell());
  const ProgramResult result = RunProgram(c.arguments, OneWell(), dir);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  const std::vector<std::string> err = Lines(result.err);
  ASSERT_EQ(err.size(), 2U) << result.err;
  EXPECT_EQ(err[0].rfind("drawdown: ", 0), 0U) << err[0];
  EXPECT_NE(err[0].find(c.named), std::string::npos) << err[0];
  EXPECT_EQ(err[1], "Try 'drawdown --help'.");
  EXPECT_EQ(Entries(dir), std::set<std::string>{"onewell.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageError,
    ::testing::Values(UsageCase{"UnknownOption", {"--colour", "onewell.dat"}, "--colour"},
                      UsageCase{"UnknownShortOption", {"-x", "onewell.dat"}, "-x"},
                      UsageCase{"MissingValue", {"onewell.dat", "-o"}, "--output-dir"},
                      UsageCase{"EmptyFolderName", {"-o", "", "onewell.dat"}, "--output-dir"},
                      UsageCase{"BadFlagValue", {"--no-window=maybe", "onewell.dat"}, "maybe"},
                      UsageCase{"NoFile", {"--quiet", "-o", "maps"}, "FILE"},
                      UsageCase{"EmptyFileName", {"onewell.dat", ""}, "FILE"},
                      UsageCase{"StandardInputTwice", {"-", "onewell.dat", "-"}, "standard input"},
                      UsageCase{"UnknownReportFormat", {"--report", "jpg", "onewell.dat"}, "jpg"},
                      UsageCase{"NoReportFormat", {"onewell.dat", "--report"}, "--report"}),
    [](const ::testing::TestParamInfo<UsageCase>& tested) { return tested.param.name; });

// A folder that cannot be made is found before any file is read.
TEST(CommandLine, RefusesAnOutputFolderThatCannotBeMade) {
  const fs::path dir = MakeWorkDir("cli-bad-folder");
  WriteText(dir / "onewell.dat", OneWell());
  const ProgramResult result = RunProgram({"-o", "onewell.dat/maps", "onewell.dat"}, "", dir);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "drawdown: cannot write to the output folder \"onewell.dat/maps\": Not a directory\n");
  EXPECT_EQ(Entries(dir), std::set<std::string>{"onewell.dat"});
}

}  // namespace
}  // namespace drawdown::testing
