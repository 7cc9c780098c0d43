// The warnings of a Cooper-Jacob run outside that line's range, through the
// real binary, in the dialogue run and in a run of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "run_program.h"

namespace drawdown::testing {
namespace {

// T 100, S 0.001, one well at (20, 30) among 3 x 3 nodes 50 m apart; at time
// 0.01 every u = r^2 S / (4 T t) is above 0.05, at time 10 none is.
constexpr char kData[] =
    "0 confined\n0 100 0 100 20 20\n100 0.001 0 0\n1 one well\n20 30 500\n2 times\n0.01 10\n"
    "9 2 3\n1\n3 3\n50 50\n4\n1 7 9 3\n3\n0.5 1 1.5\nEarly and late\n";

struct Counts {
  int above = 0;
  int notPositive = 0;
  double largestU = 0.0;
};

Counts CountPairs(double time) {
  Counts counts;
  for (const double x : {0.0, 50.0, 100.0}) {
    for (const double y : {0.0, 50.0, 100.0}) {
      const double u = ((x - 20) * (x - 20) + (y - 30) * (y - 30)) * 0.001 / (4 * 100 * time);
      counts.above += u > 0.05 ? 1 : 0;
      counts.notPositive += u >= 0.5625 ? 1 : 0;
      counts.largestU = std::max(counts.largestU, u);
    }
  }
  return counts;
}

// The one line of the early time, beginning with `source`, matches the
// pairs the test counts; nothing comes for the late time, inside the range.
void ExpectEarlyWarningOnly(const std::string& err, const std::string& source) {
  const std::regex line(
      "^" + source +
      R"(: time (\d+) \(([^)]*)\): Cooper-Jacob errs by more than 2 % at (\d+) of (\d+) )"
      R"(node-well pairs \(u > 0\.05\), and (\d+) of them have u >= 0\.5625, where the well's )"
      R"(term is zero or negative; largest u (\S+); --well-function theis gives the exact )"
      R"(values\n$)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(err, match, line)) << err;
  const Counts early = CountPairs(0.01);
  ASSERT_GT(early.notPositive, 0);
  ASSERT_LT(early.notPositive, 9);
  ASSERT_EQ(CountPairs(10.0).above, 0);
  EXPECT_EQ(match[1], "1");
  EXPECT_EQ(match[2], "0.01");
  EXPECT_EQ(std::stoi(match[3]), early.above);
  EXPECT_EQ(match[4], "9");
  EXPECT_EQ(std::stoi(match[5]), early.notPositive);
  EXPECT_NEAR(std::stod(match[6]), early.largestU, 1e-3 * early.largestU);
}

std::filesystem::path WorkDirWithData(const std::string& name) {
  std::filesystem::path dir = MakeWorkDir(name);
  std::ofstream(dir / "early.dat", std::ios::binary) << kData;
  return dir;
}

// Standard error is no part of the dialogue's contract: the warning goes
// there, and standard output holds the dialogue alone.
TEST(RangeWarnings, InTheDialogueRun) {
  const ProgramResult result = RunProgram("early.dat\n", WorkDirWithData("range-dialogue"));
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  ExpectEarlyWarningOnly(result.err, "drawdown");
  EXPECT_EQ(result.out, "Give the name of the data-file\n----> ");
}

TEST(RangeWarnings, InARunOfFilesUnderTheFilesName) {
  const ProgramResult result =
      RunProgram({"--no-window", "early.dat"}, "", WorkDirWithData("range-files"));
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  ExpectEarlyWarningOnly(result.err, "early\\.dat");
  EXPECT_EQ(result.out, "");
}

// None with --quiet, and none for the exact well function.
TEST(RangeWarnings, NoneQuietOrByTheis) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--no-window", "-q", "early.dat"},
        std::vector<std::string>{"--no-window", "--well-function", "theis", "early.dat"}}) {
    const ProgramResult result = RunProgram(arguments, "", WorkDirWithData("range-none"));
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "") << arguments[1];
  }
}

}  // namespace
}  // namespace drawdown::testing
