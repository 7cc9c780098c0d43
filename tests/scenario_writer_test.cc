// A data file's problem written as a scenario and read back: every number the
// same double, bit for bit, the numbers that are hard to write among them.
#include "scenario/scenario_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/field_method.h"
#include "model/problem.h"
#include "scenario/scenario_file.h"

namespace drawdown {
namespace {

// The same double, down to the sign of a zero.
void ExpectSame(Real read, double written, const std::string& what) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value()), std::bit_cast<std::uint64_t>(written))
      << what << ": " << read.value() << " read for " << written;
}

// Numbers whose shortest form is no TOML float as it stands: integers, one
// beyond 64 bits (12345678901234567000), a negative zero; numbers of 17
// digits, the largest and a subnormal.
const std::vector<double> kHardNumbers{0.0,
                                       -0.0,
                                       1.0,
                                       -250.0,
                                       12345678901234567168.0,
                                       9007199254740992.0,
                                       0.1,
                                       1 / 3.0,
                                       1.7e38,
                                       -1.7e38,
                                       1e-5,
                                       4.9e-324,
                                       2.0 / 3.0 * 1e-200,
                                       123.456,
                                       -1e20,
                                       1e15,
                                       0.30000000000000004};

Problem HardProblem() {
  Problem problem;
  problem.aquifer.type = 1;
  problem.aquifer.transmissivity = 1 / 3.0;
  problem.aquifer.storativity = 0.1;
  problem.aquifer.inverseThickness = 2.0 / 3.0;
  problem.regional.gradient = -0.0;
  problem.method = FieldMethod{.wellFunction = WellFunction::kCooperJacobPi,
                               .unconfinedCorrection = UnconfinedCorrection::kForward};
  const int count = static_cast<int>(kHardNumbers.size());
  problem.times = List<Real>(count);
  problem.levels = List<Real>(count);
  problem.wells = List<Well>(count);
  // Two rows, and one column beyond those of cells.
  problem.grid = GridNumbering{.cellColumnCount = count / 2 - 2, .rowCount = 2};
  problem.nodes = List<Point>(count / 2 * 2);
  for (int k = 1; k <= count; ++k) {
    const double number = kHardNumbers[static_cast<std::size_t>(k) - 1];
    const double next = kHardNumbers[static_cast<std::size_t>(k) % kHardNumbers.size()];
    problem.times[k] = number;
    problem.levels[count + 1 - k] = number;
    problem.wells[k] = Well{.x = number, .y = next, .rate = -number};
    if (problem.nodes.Holds(k)) problem.nodes.Listed(k) = Point{.x = next, .y = number};
  }
  problem.outline = List<int>(3);
  problem.outline[1] = 2;
  problem.outline[2] = problem.nodes.count();
  problem.outline[3] = 2;
  problem.title = "Tab\there, \"quoted\", \\ and \xe9";
  return problem;
}

TEST(ScenarioWriter, EveryNumberReadsBackAsItsDouble) {
  const Problem problem = HardProblem();
  const std::string text = ScenarioText(problem, "hard.dat");
  const Scenario scenario = ReadScenario(text, "hard.toml");
  const Problem& read = scenario.problem;
  ASSERT_EQ(read.times.count(), problem.times.count()) << text;
  ASSERT_EQ(read.levels.count(), problem.levels.count());
  ASSERT_EQ(read.wells.count(), problem.wells.count());
  ASSERT_EQ(read.nodes.count(), problem.nodes.count());
  for (int k = 1; k <= problem.times.count(); ++k) {
    const std::string at = std::string(" ").append(std::to_string(k));
    ExpectSame(read.times[k], problem.times[k].value(), "time" + at);
    ExpectSame(read.levels[k], problem.levels[k].value(), "level" + at);
    ExpectSame(read.wells[k].x, problem.wells[k].x.value(), "well x" + at);
    ExpectSame(read.wells[k].y, problem.wells[k].y.value(), "well y" + at);
    ExpectSame(read.wells[k].rate, problem.wells[k].rate.value(), "rate" + at);
  }
  for (int n = 1; n <= problem.nodes.count(); ++n) {
    ExpectSame(read.nodes[n].x, problem.nodes[n].x.value(), "node x " + std::to_string(n));
    ExpectSame(read.nodes[n].y, problem.nodes[n].y.value(), "node y " + std::to_string(n));
  }
  // Every node's column meshed, the data file's spare one too.
  EXPECT_EQ(read.grid.rowCount, 2);
  EXPECT_EQ(read.grid.cellColumnCount, problem.nodes.count() / 2 - 1);
  ASSERT_EQ(read.outline.count(), 3);
  EXPECT_EQ(read.outline[1], 2);
  EXPECT_EQ(read.outline[2], problem.nodes.count());
  EXPECT_EQ(read.outline[3], 2);
  EXPECT_EQ(read.aquifer.type, 1);
  ExpectSame(read.aquifer.transmissivity, 1 / 3.0, "transmissivity");
  ExpectSame(read.aquifer.storativity, 0.1, "storativity");
  ExpectSame(read.aquifer.inverseThickness, 2.0 / 3.0, "inverse thickness");
  ExpectSame(read.regional.gradient, -0.0, "gradient");
  EXPECT_TRUE(read.regional.alongX);
  EXPECT_EQ(read.method.wellFunction, WellFunction::kCooperJacobPi);
  EXPECT_EQ(read.method.unconfinedCorrection, UnconfinedCorrection::kForward);
  EXPECT_EQ(read.map, MapQuantity::kValue);
  // As the report shows it: the tab a blank, the Latin-1 byte its character.
  EXPECT_EQ(read.title, "Tab here, \"quoted\", \\ and \u00e9");
}

// A confined aquifer of any type but 1, no gradient, the 3.14 line: no
// correction and no regional flow written, nor needed.
TEST(ScenarioWriter, ConfinedWithoutGradient) {
  Problem problem = HardProblem();
  problem.aquifer.type = 2;
  problem.aquifer.inverseThickness = 0.0;
  problem.regional.gradient = 0.0;
  problem.method = FieldMethod{};
  const std::string text = ScenarioText(problem, "-");
  EXPECT_EQ(text.find("[regional_flow]"), std::string::npos) << text;
  EXPECT_EQ(text.find("unconfined"), std::string::npos) << text;
  EXPECT_EQ(text.find("inverse_thickness"), std::string::npos) << text;
  EXPECT_NE(text.find("# The scenario of the data file standard input,"), std::string::npos)
      << text;
  const Problem read = ReadScenario(text, "t.toml").problem;
  EXPECT_EQ(read.aquifer.type, 0);
  EXPECT_EQ(read.method.wellFunction, WellFunction::kCooperJacob314);
  ExpectSame(read.regional.gradient, 0.0, "gradient");
  EXPECT_TRUE(read.regional.alongX);
}

}  // namespace
}  // namespace drawdown
