#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/data_file.h"
#include "input/text_input.h"
#include "model/failure.h"
#include "model/problem.h"
#include "run_program.h"

namespace drawdown {
namespace {

// `text` with `count` bytes at `at` replaced by `with`, built by appending:
// GCC 12's release build warns falsely of overlap in insert and replace.
std::string Replaced(const std::string& text, std::size_t at, std::size_t count,
                     std::string_view with) {
  std::string replaced = text.substr(0, at);
  replaced.append(with);
  replaced.append(text, at + count);
  return replaced;
}

struct Outcome {
  int code = 0;  // 0 when the read succeeded
  Location location;
  std::string detail;
  Problem problem;  // what was read, when the read succeeded
};

Outcome ReadText(std::string_view text) {
  Outcome outcome;
  try {
    outcome.problem = ReadDataBytes(text);
  } catch (const Failure& failure) {
    outcome.code = failure.code();
    outcome.location = failure.location();
    outcome.detail = failure.detail();
  }
  return outcome;
}

// Reads `text` into `problem`; a failure fails the assertion, with its detail.
::testing::AssertionResult Reads(std::string_view text, Problem& problem) {
  Outcome outcome = ReadText(text);
  if (outcome.code != 0) {
    return ::testing::AssertionFailure() << "failure " << outcome.code << ": " << outcome.detail;
  }
  problem = std::move(outcome.problem);
  return ::testing::AssertionSuccess();
}

// The entries of a list, which gtest prints when they differ.
std::vector<double> Values(const List<Real>& list) {
  std::vector<double> values;
  for (const Real value : list) values.push_back(value.value());
  return values;
}
std::vector<int> Entries(const List<int>& list) { return {list.begin(), list.end()}; }

// A file that fails: where, and (when not empty) the detail.
struct FailureCase {
  std::string file;
  Location location;
  std::string detail;
};

void ExpectFailure(const FailureCase& c, int code) {
  SCOPED_TRACE(c.file);
  const Outcome outcome = ReadText(c.file);
  EXPECT_EQ(outcome.code, code);
  EXPECT_EQ(outcome.location.segment, c.location.segment);
  EXPECT_EQ(outcome.location.offset, c.location.offset);
  if (!c.detail.empty()) {
    EXPECT_EQ(outcome.detail, c.detail);
  }
}

// Joins lines with `end`, the last line without one.
std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
  std::string text;
  for (const auto line : lines) {
    if (!text.empty()) text += end;
    text += line;
  }
  return text;
}

// A confined aquifer, one well, two times, a 3 × 3 grid; `nodeLines` gives
// lines 9 to 11 (mode, coordinates, counts).
std::string Example(std::initializer_list<std::string_view> nodeLines,
                    std::string_view end = "\r\n") {
  std::string text =
      Lines({"0 confined", "0 100 0 100 20 20 window x, window y, steps",
             "0.01 0.0001 0 0 T, S, gradient, factor", "1 one well", "40 60 0.005 x, y, rate",
             "2 two times", "10 100", "9 2 3 nodes, cell columns, rows"},
            end);
  for (const auto line : nodeLines) (text += end) += line;
  text += end;
  text += Lines({"4 outline", "1 7 9 3", "3 levels", "0.05 0.1 0.15", "One well, two times"}, end);
  return text;
}

std::string SpacingExample(std::string_view end = "\r\n") {
  return Example({"1 uniform spacing", "3 3 columns and rows to fill", "50 50 spacing in x and y"},
                 end);
}

void ExpectExampleRead(const Problem& problem) {
  EXPECT_EQ(problem.aquifer.type, 0);
  EXPECT_EQ(problem.window.xMin, 0.0);
  EXPECT_EQ(problem.window.xMax, 100.0);
  EXPECT_EQ(problem.window.yMax, 100.0);
  EXPECT_EQ(problem.window.yStep, 20.0);
  EXPECT_EQ(problem.aquifer.transmissivity, 0.01);
  EXPECT_EQ(problem.aquifer.storativity, 0.0001);
  ASSERT_EQ(problem.wells.count(), 1);
  EXPECT_EQ(problem.wells[1].x, 40.0);
  EXPECT_EQ(problem.wells[1].y, 60.0);
  EXPECT_EQ(problem.wells[1].rate, 0.005);
  EXPECT_EQ(Values(problem.times), (std::vector<double>{10.0, 100.0}));
  EXPECT_EQ(problem.grid.cellColumnCount, 2);
  EXPECT_EQ(problem.grid.rowCount, 3);
  ASSERT_EQ(problem.nodes.count(), 9);
  for (int n = 1; n <= 9; ++n) {
    const int column = (n - 1) / 3;
    EXPECT_EQ(problem.nodes[n].x, 50.0 * column) << "node " << n;
    EXPECT_EQ(problem.nodes[n].y, 50.0 * ((n - 1) % 3)) << "node " << n;
  }
  EXPECT_EQ(Entries(problem.outline), (std::vector<int>{1, 7, 9, 3}));
  EXPECT_EQ(Values(problem.levels), (std::vector<double>{0.05, 0.1, 0.15}));
  EXPECT_EQ(problem.title, "One well, two times");
}

TEST(DataFile, ReadsTheExampleInEveryMeshMode) {
  const std::string files[] = {
      SpacingExample(),
      Example({"2 lists", "3 3", "0 50", "100 0 50 100"}),
      Example({"0 listed", "0 0 0 50 0 100", "50 0 50 50 50 100", "100 0 100 50 100 100 3 3"}),
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    Problem problem;
    ASSERT_TRUE(Reads(file, problem));
    ExpectExampleRead(problem);
  }
}

TEST(DataFile, LineEndsCrLfCrAndLfReadAlike) {
  for (const auto end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    Problem problem;
    ASSERT_TRUE(Reads(SpacingExample(end), problem));
    ExpectExampleRead(problem);
  }
  // Mixed line ends, and a title that ends at a LF.
  std::string mixed = SpacingExample("\n");
  mixed = Replaced(mixed, mixed.find('\n'), 1, "\r\n");
  mixed = Replaced(mixed, mixed.find("\n3 levels"), 1, "\r");
  mixed += "\nnot the title";
  Problem problem;
  ASSERT_TRUE(Reads(mixed, problem));
  ExpectExampleRead(problem);
}

TEST(DataFile, PassesOverSeparatorsBeforeNumbers) {
  // Blank lines, tabs and other control bytes before numbers; a step without
  // a line skip may spread its numbers over lines.
  const std::string file = Lines({"", " \t1", "\x01 1 2", "3", "4 5 6", "", "7 8 9 10"}) +
                           "\r\n0\r\n1\r\n\t5\r\n6 0 0 0 0";
  Problem problem;
  ASSERT_TRUE(Reads(file, problem));
  EXPECT_EQ(problem.aquifer.type, 1);
  EXPECT_EQ(problem.window.xMin, 1.0);
  EXPECT_EQ(problem.window.yStep, 6.0);
  EXPECT_EQ(problem.aquifer.transmissivity, 7.0);
  EXPECT_EQ(problem.aquifer.inverseThickness, 10.0);
  EXPECT_EQ(Values(problem.times), (std::vector<double>{5.0}));
  EXPECT_EQ(problem.nodes.count(), 6);
}

// The first number of the file (an Integer, its line skipped after it).
TEST(DataFile, IntegerSyntax) {
  const struct {
    std::string token;
    int value;  // when it reads
    int code;
  } cases[] = {
      {"17", 17, 0},
      {"+7", 7, 0},
      {"-0", 0, 0},
      {"$1F", 31, 0},
      {"$ff", 255, 0},
      {"-$10", -16, 0},
      {"32767", 32767, 0},
      {"32768", -32768, 0},
      {"65537", 1, 0},
      {"-32769", 32767, 0},
      {"2147483647", -1, 0},
      {"-2147483648", 0, 0},
      {std::string(32, '0') + "1", 0, 0},   // only the first 32 characters count
      {std::string(32, '0') + "x", 0, 0},   // and the rest is passed over
      {std::string(31, '0') + "12", 1, 0},  // 32 digits kept of 33
      {"2147483648", 0, kMalformedNumber},
      {"$80000000", 0, kMalformedNumber},
      {"3.0", 0, kMalformedNumber},
      {"1e2", 0, kMalformedNumber},
      {"+", 0, kMalformedNumber},
      {"$", 0, kMalformedNumber},
      {"$G", 0, kMalformedNumber},
      {"12a", 0, kMalformedNumber},
      {"--1", 0, kMalformedNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    const Outcome outcome = ReadText(c.token + " comment\r\n");
    EXPECT_EQ(outcome.code, c.code) << outcome.detail;
    if (c.code == 0) {
      EXPECT_EQ(outcome.problem.aquifer.type, c.value);
    }
  }
}

// The first Real of the file, xMin.
TEST(DataFile, RealSyntax) {
  const struct {
    std::string token;
    double value;
    int code;
  } cases[] = {
      {"20", 20.0, 0},
      {"1.5E3", 1500.0, 0},
      {"1e-2", 0.01, 0},
      {"-2.5e+1", -25.0, 0},
      {"+0.1", 0.1, 0},
      {"1e063", 0.0, kMalformedNumber},  // beyond the largest Real
      {"1.7e38", 1.7e38, 0},
      {"-1.7e38", -1.7e38, 0},
      {"1e-63", 1e-63, 0},
      {"1.0" + std::string(61, '0') + "x", 1.0, 0},  // 64 characters kept
      {".5", 0.0, kMalformedNumber},
      {"5.", 0.0, kMalformedNumber},
      {"1,5", 0.0, kMalformedNumber},
      {"1e", 0.0, kMalformedNumber},
      {"1e+", 0.0, kMalformedNumber},
      {"1.2.3", 0.0, kMalformedNumber},
      {"1e64", 0.0, kMalformedNumber},
      {"1e-64", 0.0, kMalformedNumber},
      {"1.8e38", 0.0, kMalformedNumber},
      {"-", 0.0, kMalformedNumber},
      {"e5", 0.0, kMalformedNumber},
      {"1.5x", 0.0, kMalformedNumber},
      {"$10", 0.0, kMalformedNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    const Outcome outcome = ReadText("0\r\n" + c.token + " 1 2 3 4 5\r\n");
    EXPECT_EQ(outcome.code, c.code) << outcome.detail;
    if (c.code == 0) {
      EXPECT_EQ(outcome.problem.window.xMin, c.value);
      EXPECT_EQ(outcome.problem.window.xMax, 1.0);
    }
  }
}

TEST(DataFile, TextWhereANumberIsDueIsMalformed) {
  const FailureCase cases[] = {
      // After the last time, where the node line is due.
      {Lines({"0", "0 100 0 100 20 20", "1 0 0 0", "0", "2", "10 100 x"}),
       {6, 8},
       "data file line 6, column 8: \"x\" is not an integer"},
      {Lines({"0", "0 100 0 100 20 20", "1 0 0 0", "1", "40 60 1,5"}),
       {5, 7},
       "data file line 5, column 7: \"1,5\" is not a number"},
      // After a y value of mode 2, where the outline count is due.
      {Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", "4 1 2", "2", "2 2", "0 1", "0 1 corner"}),
       {10, 5},
       "data file line 10, column 5: \"corner\" is not an integer"},
      // After a node coordinate of mode 0.
      {Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", "1 0 1", "0", "0 0 x"}), {8, 5}, ""},
      // Inside a list the first bad entry is the one reported.
      {Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "3", "1 2e 3e"}), {6, 3}, ""},
      {Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "3.0 wells"}), {4, 1}, ""},
  };
  for (const auto& c : cases) ExpectFailure(c, kMalformedNumber);
}

// The first fault ends the read: no number after it is taken, so neither a
// later fault nor a count beyond capacity is reported in its place.
TEST(DataFile, StopsAtTheFirstFault) {
  const FailureCase cases[] = {
      {Lines({"7", "1 2 x 4 y 6", "9 z 9 9", "11 wells"}),
       {2, 5},
       "data file line 2, column 5: \"x\" is not a number"},
      // The y count of mode 2 follows the x count on its line with no check
      // between them.
      {Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", "4 1 2", "2", "2x 23"}),
       {8, 1},
       "data file line 8, column 1: \"2x\" is not an integer"},
  };
  for (const auto& c : cases) ExpectFailure(c, kMalformedNumber);
}

TEST(DataFile, EndsEarlyWithZerosAndAnEmptyTitle) {
  Problem problem;
  ASSERT_TRUE(Reads("1\r\n0 100", problem));
  EXPECT_EQ(problem.aquifer.type, 1);
  EXPECT_EQ(problem.window.xMax, 100.0);
  EXPECT_EQ(problem.window.yMin, 0.0);
  EXPECT_TRUE(problem.wells.empty());
  EXPECT_TRUE(problem.nodes.empty());
  EXPECT_EQ(problem.title, "");
  EXPECT_EQ(ReadText("").code, 0);
}

TEST(DataFile, Byte26EndsTheFile) {
  std::string file = SpacingExample();
  file = Replaced(file, file.find("0.05 0.1"), 0, "0.05\x1A garbage 1,5\r\nnot the title");
  Problem problem;
  ASSERT_TRUE(Reads(file, problem));
  EXPECT_EQ(Values(problem.levels), (std::vector<double>{0.05, 0.0, 0.0}));
  EXPECT_EQ(problem.title, "");
  // Byte 26 also ends a token and a title.
  ASSERT_TRUE(
      Reads("12\x1A"
            "3",
            problem));
  EXPECT_EQ(problem.aquifer.type, 12);
  file = SpacingExample();
  file = Replaced(file, file.find(", two times"), 0, "\x1A");
  ASSERT_TRUE(Reads(file, problem));
  EXPECT_EQ(problem.title, "One well");
}

TEST(DataFile, TitleIsTakenAsItStands) {
  const std::string head = Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", "0 0 0", "5", "0 0", "0",
                                  "2 two levels", "1 2 rest of the level line"}) +
                           "\r\n";
  const std::string longTitle(100, 'T');
  const struct {
    std::string tail;
    std::string title;
  } cases[] = {
      {"  A title\twith a tab ", "  A title\twith a tab "},
      {longTitle, longTitle.substr(0, 80)},
      {longTitle.substr(0, 80) + "\r\n", longTitle.substr(0, 80)},
      {"\r\nafter a blank line", ""},
      {"no line end", "no line end"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    Problem problem;
    ASSERT_TRUE(Reads(head + c.tail, problem));
    EXPECT_EQ(Values(problem.levels), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(problem.title, c.title);
  }
}

TEST(DataFile, NoLevelsSkipsTheLineAfterTheCount) {
  const std::string file = Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", "0 0 0", "5", "0 0", "0",
                                  "0 levels", "this line is skipped 1,5", "The title"});
  Problem problem;
  ASSERT_TRUE(Reads(file, problem));
  EXPECT_TRUE(problem.levels.empty());
  EXPECT_EQ(problem.title, "The title");
}

// A negative count reads as none: nothing of its list is read, and the
// nodes a fill writes are not kept.
TEST(DataFile, NegativeCountsReadNoEntries) {
  const std::string file =
      Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "-3 wells", "-1 times", "-4 1 2 nodes", "1 spacing",
             "2 2", "10 10", "-2", "-1", "", "Title"});
  Problem problem;
  ASSERT_TRUE(Reads(file, problem));
  EXPECT_TRUE(problem.wells.empty());
  EXPECT_TRUE(problem.times.empty());
  EXPECT_TRUE(problem.nodes.empty());
  EXPECT_EQ(problem.grid.cellColumnCount, 1);
  EXPECT_EQ(problem.grid.rowCount, 2);
  EXPECT_TRUE(problem.outline.empty());
  EXPECT_TRUE(problem.levels.empty());
  EXPECT_EQ(problem.title, "Title");
}

TEST(DataFile, OtherMeshModesReadNoCoordinates) {
  const std::string file = Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", "4 1 2", "7 other mode",
                                  "2 2", "1", "3", "0", "", "Title"});
  Problem problem;
  ASSERT_TRUE(Reads(file, problem));
  ASSERT_EQ(problem.nodes.count(), 4);
  for (const Point& node : problem.nodes) {
    EXPECT_EQ(node.x, 0.0);
    EXPECT_EQ(node.y, 0.0);
  }
  EXPECT_EQ(Entries(problem.outline), (std::vector<int>{3}));
  EXPECT_EQ(problem.title, "Title");
}

// The fill numbers column i, row j as node (i - 1) × rowCount + j, whatever
// the node count: a node it does not reach lies at (0, 0), one beyond the
// count is dropped.
TEST(DataFile, FillUsesTheRowCountAsStride) {
  const auto file = [](std::string_view nodeLine, std::string_view mode) {
    return Lines(
        {"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0", nodeLine, mode, "2 2", "10 20", "1 2", "0", "0"});
  };
  const struct {
    std::string file;
    std::vector<Point> nodes;
  } cases[] = {
      // Two rows filled of a stride of three: the third node of each column
      // is not reached.
      {file("6 1 3", "2"), {{10, 1}, {10, 2}, {0, 0}, {20, 1}, {20, 2}, {0, 0}}},
      // The fill of nodes 1 to 4 keeps the first three.
      {file("3 1 2", "2"), {{10, 1}, {10, 2}, {20, 1}}},
      // By spacing from the origin, 10 in x and 20 in y.
      {file("5 1 2", "1"), {{0, 0}, {0, 20}, {10, 0}, {10, 20}, {0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Problem problem;
    ASSERT_TRUE(Reads(c.file, problem));
    ASSERT_EQ(problem.nodes.count(), static_cast<int>(c.nodes.size()));
    for (int n = 1; n <= problem.nodes.count(); ++n) {
      EXPECT_EQ(problem.nodes[n].x.value(), c.nodes[n - 1].x.value()) << "node " << n;
      EXPECT_EQ(problem.nodes[n].y.value(), c.nodes[n - 1].y.value()) << "node " << n;
    }
  }
}

TEST(DataFile, RejectsCountsBeyondWhatAFileHolds) {
  const std::string window = Lines({"0", "0 0 0 0 0 0", "0 0 0 0"}) + "\r\n";
  const std::string noWells = window + "0\r\n0\r\n";
  const FailureCase cases[] = {
      {window + "11 wells", {4, 1}, "data file line 4, column 1: 11 wells, at most 10 fit"},
      {window + "$B", {4, 1}, "data file line 4, column 1: 11 wells, at most 10 fit"},
      {window + "0\r\n  6",
       {5, 3},
       "data file line 5, column 3: 6 evaluation times, at most 5 fit"},
      {noWells + "801 0 0", {6, 1}, "data file line 6, column 1: 801 nodes, at most 800 fit"},
      {noWells + "4 1 2\r\n2\r\n23 2",
       {8, 1},
       "data file line 8, column 1: 23 x values, at most 22 fit"},
      {noWells + "4 1 2\r\n2\r\n2 23",
       {8, 3},
       "data file line 8, column 3: 23 y values, at most 22 fit"},
      {noWells + "0 0 0\r\n5\r\n0 0\r\n801", {9, 1}, ""},
      {noWells + "0 0 0\r\n5\r\n0 0\r\n0\r\n23", {10, 1}, ""},
      // A fill of 30 × 30 nodes with 30 nodes a column passes node 800.
      {noWells + "800 29 30\r\n1\r\n30 30\r\n1 1",
       {8, 1},
       "data file line 8, column 1: the node fill of column 27, row 21 with 30 nodes a column "
       "gives node 801, outside 1 to 800"},
      {noWells + "4 1 -2\r\n1\r\n2 1\r\n1 1", {8, 1}, ""},
      {noWells + "4 1 -2\r\n2\r\n2 1\r\n0 1 0", {8, 1}, ""},
  };
  for (const auto& c : cases) ExpectFailure(c, kOverCapacity);
}

TEST(DataFile, FillsEveryListToItsCapacity) {
  // Mode 1 has no value lists, so 40 columns of 20 rows are fine.
  std::string file = Lines({"1", "0 0 0 0 0 0", "0 0 0 0", "10"});
  for (int i = 1; i <= 10; ++i) file += "\r\n1 2 3";
  file += "\r\n5\r\n1 2 3 4 5 800 39 20\r\n1\r\n40 20\r\n10 5\r\n800\r\n";
  for (int k = 1; k <= 800; ++k) file += std::to_string(801 - k) + " ";
  file += "\r\n22\r\n";
  for (int k = 1; k <= 22; ++k) file += std::to_string(k) + " ";
  file += "\r\n" + std::string(80, 'F');
  Problem problem;
  ASSERT_TRUE(Reads(file, problem));
  ASSERT_EQ(problem.wells.count(), 10);
  EXPECT_EQ(problem.wells[10].rate, 3.0);
  EXPECT_EQ(Values(problem.times), (std::vector<double>{1, 2, 3, 4, 5}));
  ASSERT_EQ(problem.nodes.count(), 800);
  EXPECT_EQ(problem.nodes[800].x, 390.0);
  EXPECT_EQ(problem.nodes[800].y, 95.0);
  ASSERT_EQ(problem.outline.count(), 800);
  EXPECT_EQ(problem.outline[1], 800);
  EXPECT_EQ(problem.outline[800], 1);
  ASSERT_EQ(problem.levels.count(), 22);
  EXPECT_EQ(problem.levels[22], 22.0);
  EXPECT_EQ(problem.title, std::string(80, 'F'));
}

// The names are short, as typed in the dialogue, so the tests work from a
// folder of their own.
class ReaderFiles : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(testing::MakeWorkDir("reader")); }
  void TearDown() override { std::filesystem::current_path(home_); }

 private:
  std::filesystem::path home_ = std::filesystem::current_path();
};

TEST_F(ReaderFiles, ReadsANamedFileAsItsBytes) {
  std::ofstream("example.dat", std::ios::binary) << SpacingExample();
  TextInput input;
  input.Open("example.dat");
  ExpectExampleRead(ReadDataFile(input));
  EXPECT_EQ(input.UnreadInput(), "");
}

// The descriptors this process has open.
int OpenDescriptors() {
  const std::filesystem::directory_iterator all("/proc/self/fd");
  return static_cast<int>(std::distance(begin(all), end(all)));
}

// The input outlives the read, so the read closes the file itself, however
// it ends: read to its end, at a fault of the input, at a count beyond
// capacity or at an overflow of the node fill.
TEST_F(ReaderFiles, ClosesTheFileWhateverEndsTheRead) {
  const std::string noWells = Lines({"0", "0 0 0 0 0 0", "0 0 0 0", "0", "0"}) + "\r\n";
  const struct {
    std::string file;
    int code;
  } cases[] = {
      {SpacingExample(), 0},
      {noWells + "4 x", kMalformedNumber},
      {noWells + "801 0 0", kOverCapacity},
      {noWells + "6 2 2\r\n1\r\n3 2\r\n1e38 1", kOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream("case.dat", std::ios::binary) << c.file;
    const int before = OpenDescriptors();
    TextInput input;
    input.Open("case.dat");
    int code = 0;
    try {
      static_cast<void>(ReadDataFile(input));
    } catch (const Failure& failure) {
      code = failure.code();
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

// No stretch the reader passes over (separators, a line's rest, a number's
// text, the title's line) may run past 1 MiB; the one that does fails where
// the reader gives up: a number where it begins, else at the byte past the
// limit.
TEST(DataFile, AStretchOfMoreThanAMebibyteIsMalformed) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string withoutTitle = SpacingExample().substr(0, SpacingExample().rfind("One well"));
  const std::string noMore = " bytes without a number";
  const struct {
    const char* name;
    std::string file;
    Location location;  // {0, 0}: read whole
    std::string detail;
  } cases[] = {
      {"NUL bytes first", std::string(kMiB, '\0') + SpacingExample(), {}, ""},
      {"one NUL more",
       std::string(kMiB + 1, '\0') + SpacingExample(),
       {1, 0xFFFF},
       "data file line 1, column 1048577: more than 1048576" + noMore},
      {"blank lines",
       std::string(kMiB + 1, '\n') + SpacingExample(),
       {0xFFFF, 1},
       "data file line 1048577, column 1: more than 1048576" + noMore},
      // The blank, the comment and the LF after the first number.
      {"a comment", "0 " + std::string(kMiB - 2, 'c') + "\n" + SpacingExample().substr(12), {}, ""},
      {"a longer comment",
       "0 " + std::string(kMiB - 1, 'c') + "\n",
       {1, 0xFFFF},
       "data file line 1, column 1048578: more than 1048576" + noMore},
      {"a long number", std::string(kMiB, '0') + "\n", {}, ""},
      {"a longer number",
       std::string(kMiB + 1, '0') + "\n",
       {1, 1},
       "data file line 1, column 1: \"" + std::string(32, '0') +
           "...\" (its first 32 characters) runs on for more than 1048576 bytes"},
      // The line end after the last level, then the title's line to its end.
      {"a long title", withoutTitle + std::string(kMiB - 2, 't'), {}, ""},
      {"a longer title",
       withoutTitle + std::string(kMiB - 1, 't'),
       {16, 0xFFFF},
       "data file line 16, column 1048575: more than 1048576" + noMore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = ReadText(c.file);
    EXPECT_EQ(outcome.code, c.detail.empty() ? 0 : kMalformedNumber) << outcome.detail;
    EXPECT_EQ(outcome.location.segment, c.location.segment);
    EXPECT_EQ(outcome.location.offset, c.location.offset);
    EXPECT_EQ(outcome.detail, c.detail);
  }
  const Outcome longTitle = ReadText(withoutTitle + std::string(kMiB - 2, 't'));
  ASSERT_EQ(longTitle.code, 0);
  EXPECT_EQ(longTitle.problem.title, std::string(80, 't'));
}

// A run that fails before its read (a screen that cannot be made) drops its
// input unread: the file goes with it.
TEST_F(ReaderFiles, AnInputDroppedUnreadClosesItsFile) {
  std::ofstream("unread.dat", std::ios::binary) << SpacingExample();
  const int before = OpenDescriptors();
  {
    TextInput input;
    input.Open("unread.dat");
    ASSERT_EQ(OpenDescriptors(), before + 1);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(ReaderFiles, ReportsFilesThatCannotBeRead) {
  const struct {
    const char* name;
    int code;
    std::string detail;
  } cases[] = {
      {"nosuch.dat", kFileNotOpened,
       "data file \"nosuch.dat\" could not be opened: No such file or directory"},
      {".", EISDIR, "data file line 1, column 1: reading \".\" failed: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextInput input;
    input.Open(c.name);
    try {
      static_cast<void>(ReadDataFile(input));
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), c.code);
      EXPECT_EQ(failure.location().segment, 1);
      EXPECT_EQ(failure.location().offset, 1);
      EXPECT_EQ(failure.detail(), c.detail);
    }
  }
}

}  // namespace
}  // namespace drawdown
