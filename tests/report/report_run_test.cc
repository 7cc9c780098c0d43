// --report through the real program: the files of each format asked for,
// beside the screens, none for a file whose run fails, none left half
// written, and the same bytes from the same data file; the fit's pages
// written as the report's are.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"

namespace drawdown::testing {
namespace {

namespace fs = std::filesystem;

fs::path WorkDirWithOneWell(const std::string& name) {
  fs::path dir = MakeWorkDir(name);
  fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
  return dir;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The formats asked for, in either spelling, each written once beside the
// screens; the PDF has the mesh page and one page per time.
TEST(ReportRun, WritesEveryFormatAskedForBesideTheScreens) {
  const fs::path dir = WorkDirWithOneWell("report-run");
  const ProgramResult result = RunProgram(
      {"-q", "--report", "pdf", "--report=SVG,pdf", "-o", "out", "onewell.dat"}, "", dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Entries(dir / "out"),
            (std::set<std::string>{"onewell-mesh.png", "onewell-time1.png", "onewell-time2.png",
                                   "onewell-report.pdf", "onewell-report-mesh.svg",
                                   "onewell-report-time1.svg", "onewell-report-time2.svg"}));
  const std::string info =
      testing::ShellText("pdfinfo '" + (dir / "out" / "onewell-report.pdf").string() + "'");
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
  const std::string text =
      testing::ShellText("pdftotext '" + (dir / "out" / "onewell-report.pdf").string() + "' -");
  EXPECT_NE(text.find("One well, two times"), std::string::npos) << text;
  EXPECT_NE(text.find("data file: onewell.dat"), std::string::npos) << text;
}

// Two runs of the same data file, at different moments, give the same files.
TEST(ReportRun, TheSameDataFileGivesTheSameFiles) {
  const fs::path dir = WorkDirWithOneWell("report-same");
  for (const char* folder : {"first", "second"}) {
    const ProgramResult result =
        RunProgram({"--report", "pdf,svg,png", "-o", folder, "onewell.dat"}, "", dir);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
  }
  const std::set<std::string> names = Entries(dir / "first");
  ASSERT_EQ(names.size(), 3U + 1U + 3U + 3U);
  EXPECT_EQ(Entries(dir / "second"), names);
  for (const std::string& name : names) {
    EXPECT_TRUE(ReadWholeFile(dir / "first" / name) == ReadWholeFile(dir / "second" / name))
        << name;
  }
}

// A file whose field fails (a time of 0) gets no report, the next file
// does; the status is the first failure's.
TEST(ReportRun, AFailedFileWritesNoReport) {
  const fs::path dir = WorkDirWithOneWell("report-failed");
  std::string zeroTime = ReadWholeFile(dir / "onewell.dat");
  zeroTime.replace(zeroTime.find("10 100"), 6, "0 100");
  std::ofstream(dir / "zero.dat", std::ios::binary) << zeroTime;
  const ProgramResult result =
      RunProgram({"-q", "--report", "pdf", "zero.dat", "onewell.dat"}, "", dir);
  EXPECT_EQ(result.status, 207) << result.out << result.err;
  EXPECT_FALSE(fs::exists(dir / "zero-report.pdf"));
  EXPECT_TRUE(fs::exists(dir / "onewell-report.pdf"));
}

// A report file that cannot be written is failure 101 naming it; the pages
// written before it stay whole and no temporary file is left behind.
TEST(ReportRun, AFileThatCannotBeWrittenFailsAndLeavesNoTemporaryFile) {
  const fs::path dir = WorkDirWithOneWell("report-unwritable");
  fs::create_directory(dir / "onewell-report-time1.svg");  // a folder in the way
  const ProgramResult result = RunProgram({"-q", "--report", "svg", "onewell.dat"}, "", dir);
  EXPECT_EQ(result.status, 101) << result.out << result.err;
  EXPECT_EQ(result.out.rfind("Runtime error 101 at ", 0), 0U) << result.out;
  EXPECT_NE(result.err.find("cannot write \"onewell-report-time1.svg\""), std::string::npos)
      << result.err;
  EXPECT_EQ(Entries(dir),
            (std::set<std::string>{"onewell.dat", "onewell-mesh.png", "onewell-time1.png",
                                   "onewell-time2.png", "onewell-report-mesh.svg",
                                   "onewell-report-time1.svg"}));
  EXPECT_TRUE(fs::is_directory(dir / "onewell-report-time1.svg"));
  const std::string lint = testing::ShellText(
      "xmllint --noout '" + (dir / "onewell-report-mesh.svg").string() + "' 2>&1; echo $?");
  EXPECT_EQ(lint, "0\n");
}

fs::path WorkDirWithThePumpingTest(const std::string& name) {
  fs::path dir = MakeWorkDir(name);
  for (const char* file : {"pumping_test.toml", "pumping_test_ow1.csv", "pumping_test_ow2.csv"}) {
    fs::copy_file(SourceDir() / "examples" / file, dir / file);
  }
  return dir;
}

// The fit's pages are the same bytes whatever else the run draws before
// them: its SVG pages alone, and after its PDF and PNG pages.
TEST(ReportRun, TheFitsPagesAreTheSameBytesWhateverIsDrawnWithThem) {
  const fs::path dir = WorkDirWithThePumpingTest("fit-report-same");
  for (const auto& [folder, formats] : {std::pair{"alone", "svg"}, {"all", "pdf,png,svg"}}) {
    const ProgramResult result = RunProgram(
        {"--fit", "-q", "--report", formats, "-o", folder, "pumping_test.toml"}, "", dir);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
  }
  const std::set<std::string> pages{"pumping_test-fit-curves", "pumping_test-fit-residuals",
                                    "pumping_test-fit-derivative"};
  std::set<std::string> all{"pumping_test-fitted.toml", "pumping_test-fit-report.pdf"};
  for (const std::string& page : pages) {
    all.insert(page + ".png");
    all.insert(page + ".svg");
    EXPECT_TRUE(ReadWholeFile(dir / "alone" / (page + ".svg")) ==
                ReadWholeFile(dir / "all" / (page + ".svg")))
        << page;
  }
  EXPECT_EQ(Entries(dir / "all"), all);
}

// A page of the fit's report that cannot be written is the same failure 101
// naming it: the pages before it stay whole, none after it is written and no
// temporary file is left; the fitted scenario, written before, stays.
TEST(ReportRun, AFitPageThatCannotBeWrittenFailsAndLeavesNoFile) {
  const fs::path dir = WorkDirWithThePumpingTest("fit-report-unwritable");
  fs::create_directories(dir / "out" / "pumping_test-fit-residuals.svg");  // a folder in the way
  const ProgramResult result =
      RunProgram({"--fit", "-q", "--report", "svg", "-o", "out", "pumping_test.toml"}, "", dir);
  EXPECT_EQ(result.status, 101) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime error 101 at "), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("cannot write \"out/pumping_test-fit-residuals.svg\""),
            std::string::npos)
      << result.err;
  EXPECT_EQ(Entries(dir / "out"),
            (std::set<std::string>{"pumping_test-fitted.toml", "pumping_test-fit-curves.svg",
                                   "pumping_test-fit-residuals.svg"}));
  EXPECT_TRUE(fs::is_directory(dir / "out" / "pumping_test-fit-residuals.svg"));
  const std::string lint = testing::ShellText(
      "xmllint --noout '" + (dir / "out" / "pumping_test-fit-curves.svg").string() +
      "' 2>&1; echo $?");
  EXPECT_EQ(lint, "0\n");
}

// Data from standard input: the files are named stdin-report..., the pages
// say where the data came from.
TEST(ReportRun, StandardInputNamesTheFilesStdin) {
  const fs::path dir = WorkDirWithOneWell("report-stdin");
  const ProgramResult result =
      RunProgram({"--report", "pdf", "-"}, ReadWholeFile(dir / "onewell.dat"), dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  const std::string text =
      testing::ShellText("pdftotext '" + (dir / "stdin-report.pdf").string() + "' -");
  EXPECT_NE(text.find("data file: standard input"), std::string::npos) << text;
}

// A scenario of one well on a 3 x 3 grid, with `extra` lines at its end.
std::string Scenario(const std::string& grid, const std::string& extra) {
  return "times = [1.0]\n" + extra +
         "[aquifer]\ntype = \"confined\"\ntransmissivity = 500.0\nstorativity = 2e-4\n"
         "[[wells]]\nname = \"W\"\nx = 310.0\ny = 420.0\nrate = 1500.0\n"
         "[grid]\nx = [0.0, 1000.0]\ny = [0.0, 800.0]\n" +
         grid + "levels = [0.5, 1.0]\n";
}

constexpr char kFlow[] =
    "[regional_flow]\ngradient = 0.001\ndirection = 90.0\nreference = [500.0, 400.0]\n";

// What pdftotext reads of the report of `file` (written into `dir`), its lines
// with their runs of blanks made one.
std::string ReportText(const fs::path& dir, const std::string& file) {
  const ProgramResult result = RunProgram({"-q", "--report", "pdf", "-o", "out", file}, "", dir);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  const std::string stem = fs::path(file).stem().string();
  std::string text = testing::ShellText("pdftotext -layout '" +
                                        (dir / "out" / (stem + "-report.pdf")).string() + "' -");
  std::string single;
  for (const char c : text) {
    if (c != ' ' || single.empty() || single.back() != ' ') single += c;
  }
  return single;
}

// The legend and the maps' headers name what the maps contour: the wells'
// drawdown, or the value with the regional part; the inputs show a
// scenario's regional flow whole, a data file's gradient alone, a leaky
// aquifer's type and leakage factor.
TEST(ReportRun, TheWordsNameWhatTheMapsDraw) {
  const fs::path dir = MakeWorkDir("report-words");
  const std::string grid = "columns = 3\nrows = 3\n";
  std::ofstream(dir / "drawdown.toml") << Scenario(grid, "") + kFlow;
  std::ofstream(dir / "value.toml") << Scenario(grid, "map = \"value\"\n") + kFlow;
  std::ofstream(dir / "still.toml") << Scenario(grid, "");
  fs::copy_file(SourceDir() / "examples" / "wells.dat", dir / "wells.dat");
  fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
  fs::copy_file(SourceDir() / "examples" / "leaky.toml", dir / "leaky.toml");
  struct Case {
    const char* file;
    std::vector<const char*> present, absent;
  };
  const std::vector<Case> cases{
      {"drawdown.toml",
       {"Drawdown in m", "Drawdown of the wells alone (without the regional flow) around",
        "regional gradient 0.001", "flow direction 90° (azimuth, clockwise from +y)",
        "reference (no regional part) x 500 m, y 400 m"},
       {"Value in m"}},
      {"value.toml",
       {"Head change in m", "a fall positive: drawdown + regional flow",
        "Head change (drawdown + regional flow, a fall positive) around multiple wells after t = 1 "
        "d",
        "flow direction 90°"},
       {"Drawdown in m", "Value in m"}},
      {"still.toml",
       {"Drawdown in m", "Drawdown around multiple wells after t = 1", "regional gradient 0"},
       {"Value in m", "flow direction"}},
      // A data file's maps contour the value, gradient × x and the drawdown.
      {"wells.dat",
       {"Drawdown + gradient × x in m",
        "Value (drawdown + gradient × x) around multiple wells after t = 1 (the time unit of the "
        "data file)",
        "regional gradient 0.001"},
       {"Drawdown in m", "Value in m", "flow direction", "reference"}},
      {"onewell.dat", {"Drawdown in m", "Drawdown around multiple wells after t = 10"}, {"Value"}},
      // B = √(T c) = √(500 × 1280) = 800.
      {"leaky.toml", {"type leaky", "leakage factor B 800"}, {"confined (0)"}},
  };
  for (const Case& c : cases) {
    const std::string text = ReportText(dir, c.file);
    for (const char* words : c.present) {
      EXPECT_NE(text.find(words), std::string::npos) << c.file << ": " << words << "\n" << text;
    }
    for (const char* words : c.absent) {
      EXPECT_EQ(text.find(words), std::string::npos) << c.file << ": " << words;
    }
  }
}

// The largest data file's first map, every node below its lowest level,
// shows no line and says why; its later maps, which have lines, do not.
TEST(ReportRun, OnlyTheMapWithoutLinesOfTheLargestFileSaysWhy) {
  const fs::path dir = MakeWorkDir("report-largest");
  fs::copy_file(SourceDir() / "examples" / "largest.dat", dir / "largest.dat");
  const ProgramResult result =
      RunProgram({"-q", "--report", "pdf", "-o", "out", "largest.dat"}, "", dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  const std::string pdf = (dir / "out" / "largest-report.pdf").string();
  for (int page = 2; page <= 6; ++page) {
    const std::string text = testing::ShellText("pdftotext -f " + std::to_string(page) + " -l " +
                                                std::to_string(page) + " '" + pdf + "' -");
    EXPECT_EQ(text.find("No contour level is reached") != std::string::npos, page == 2)
        << page << "\n"
        << text;
  }
}

// The mesh page of a grid with more cells across than its map has points
// draws every n-th line and says so; a data file's densest grid is drawn whole.
TEST(ReportRun, TheMeshPageOfADenseGridSaysWhichLinesItDraws) {
  const fs::path dir = MakeWorkDir("report-dense");
  std::ofstream(dir / "dense.toml") << Scenario("columns = 1001\nrows = 3\n", "");
  fs::copy_file(SourceDir() / "examples" / "largest.dat", dir / "largest.dat");
  EXPECT_NE(ReportText(dir, "dense.toml")
                .find("3003 nodes, 4000 triangles, 1 wells; every 10th grid line drawn"),
            std::string::npos);
  EXPECT_EQ(ReportText(dir, "largest.dat").find("grid line drawn"), std::string::npos);
}

}  // namespace
}  // namespace drawdown::testing
