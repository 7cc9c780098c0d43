// The warnings of a Cooper-Jacob run outside that line's range, through the
// real binary in the dialogue run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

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

TEST(RangeWarnings, CountTheFarPairsOfTheEarlyTimeOnly) {
  const auto dir = MakeWorkDir("range-warnings");
  std::ofstream(dir / "early.dat", std::ios::binary) << kData;
  const ProgramResult result = RunProgram("early.dat\n", dir);
  ASSERT_EQ(result.status, 0) << result.out << result.err;

  const std::regex line(
      R"(drawdown: time (\d+) \(([^)]*)\): Cooper-Jacob errs by more than 2 % at (\d+) of (\d+) )"
      R"(node-well pairs \(u > 0\.05\), and (\d+) of them have u >= 0\.5625, where the well's )"
      R"(term is zero or negative; largest u (\S+); --well-function theis gives the exact )"
      R"(values\n)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(result.err, match, line)) << result.err;
  const Counts early = CountPairs(0.01);
  ASSERT_GT(early.notPositive, 0);
  ASSERT_LT(early.notPositive, 9);
  EXPECT_EQ(match[1], "1");
  EXPECT_EQ(match[2], "0.01");
  EXPECT_EQ(std::stoi(match[3]), early.above);
  EXPECT_EQ(match[4], "9");
  EXPECT_EQ(std::stoi(match[5]), early.notPositive);
  EXPECT_NEAR(std::stod(match[6]), early.largestU, 1e-3 * early.largestU);

  // Nothing for the late time, which lies inside the range.
  ASSERT_EQ(CountPairs(10.0).above, 0);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // Standard output holds the dialogue alone.
  EXPECT_EQ(result.out, "Give the name of the data-file\n----> ");
}

}  // namespace
}  // namespace drawdown::testing
