#include "drawdown/drawdown_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/failure.h"
#include "model/model.h"

namespace drawdown {
namespace {

struct Point {
  double x, y;
};

struct WellData {
  double x, y, rate;
};

void SetWells(const std::vector<WellData>& wells) {
  model.wellCount = static_cast<Integer>(wells.size());
  for (int w = 1; w <= model.wellCount; ++w) {
    model.wellX[w] = wells[w - 1].x;
    model.wellY[w] = wells[w - 1].y;
    model.wellRate[w] = wells[w - 1].rate;
  }
}
void SetNodes(const std::vector<Point>& nodes) {
  model.nodeCount = static_cast<Integer>(nodes.size());
  for (int n = 1; n <= model.nodeCount; ++n) {
    model.nodeX[n] = nodes[n - 1].x;
    model.nodeY[n] = nodes[n - 1].y;
  }
}
void SetTimes(const std::vector<double>& times) {
  model.timeCount = static_cast<Integer>(times.size());
  for (int t = 1; t <= model.timeCount; ++t) model.times[t] = times[t - 1];
}

double Element(int node, int time) { return model.drawdownTable[node][time].value(); }

// The one-well problem: T 100, S 0.001, G 0.001, v 0.05, a well of rate 500
// at the origin, one node 100 m east of it, time 1.
class DrawdownField : public testing::Test {
 protected:
  void SetUp() override {
    model = Model{};
    model.transmissivity = 100.0;
    model.storativity = 0.001;
    model.regionalGradient = 0.001;
    model.inverseThickness = 0.05;
    SetWells({{0.0, 0.0, 500.0}});
    SetNodes({{100.0, 0.0}});
    SetTimes({1.0});
  }
};

// The single well term of the example; 3.14 stands for pi.
constexpr double kWellTerm = 1.239457;

TEST_F(DrawdownField, OneWellByAquiferType) {
  struct Case {
    int aquiferType;
    double element;
    double wellSum;  // the element without the base value 0.1
  };
  // Only type 1 is unconfined. With the true pi the confined value would be 1.338828.
  for (const Case c : {Case{0, 1.339457, kWellTerm}, Case{1, 1.301050, 1.201050},
                       Case{2, 1.339457, kWellTerm}, Case{-1, 1.339457, kWellTerm}}) {
    model.aquiferType = static_cast<Integer>(c.aquiferType);
    ComputeDrawdownField();
    EXPECT_NEAR(Element(1, 1), c.element, 5e-7) << "aquifer type " << c.aquiferType;
    EXPECT_NEAR(model.wellSumTable[1][1].value(), c.wellSum, 5e-7)
        << "aquifer type " << c.aquiferType;
  }
}

TEST_F(DrawdownField, WithoutWellsEveryElementIsTheBaseValue) {
  SetWells({});
  SetNodes({{-250.0, 3.0}, {0.0, 7.0}, {1234.5, -1.0}});
  SetTimes({1.0, 2.0});
  ComputeDrawdownField();
  for (int t = 1; t <= 2; ++t) {
    EXPECT_EQ(Element(1, t), 0.001 * -250.0);
    EXPECT_EQ(Element(2, t), 0.0);
    EXPECT_EQ(Element(3, t), 0.001 * 1234.5);
  }
}

TEST_F(DrawdownField, FarFromTheWellTheTermIsNegative) {
  model.regionalGradient = 0.0;
  SetNodes({{1000.0, 0.0}});  // beyond sqrt(2.25 T t / S) = 474 m
  ComputeDrawdownField();
  EXPECT_LT(Element(1, 1), 0.0);
  EXPECT_NEAR(Element(1, 1), 500.0 / (4 * 3.14 * 100.0) * std::log(225000.0 / 1.0e6), 1e-12);
}

TEST_F(DrawdownField, EqualWellsAtEqualDistanceAddUp) {
  SetWells({{0.0, 0.0, 500.0}, {200.0, 0.0, 500.0}});
  ComputeDrawdownField();
  EXPECT_NEAR(Element(1, 1), 0.1 + 2 * kWellTerm, 1e-6);
}

TEST_F(DrawdownField, WritesOnlyTheNodesAndTimesOfTheProblem) {
  model.drawdownTable[2][1] = 99.0;
  model.drawdownTable[1][2] = 99.0;
  ComputeDrawdownField();
  EXPECT_EQ(Element(2, 1), 99.0);
  EXPECT_EQ(Element(1, 2), 99.0);
}

TEST_F(DrawdownField, LaterTimesUseTheirOwnTime) {
  SetTimes({1.0, 4.0});
  ComputeDrawdownField();
  EXPECT_NEAR(Element(1, 2), 0.1 + 500.0 / (4 * 3.14 * 100.0) * std::log(90.0), 1e-12);
}

// The worked example by each well function and correction. The Theis values
// are Q / (4 pi T) W(0.025) from mpmath, 1.24797704105, and that less Jacob's
// 0.05 x 1.24797704105^2 / 2; forward changes nothing in a confined aquifer.
TEST_F(DrawdownField, OneWellByMethod) {
  struct Case {
    WellFunction function;
    UnconfinedCorrection correction;
    int aquiferType;
    double element, tolerance;
  };
  constexpr auto kCooperJacob = WellFunction::kCooperJacob;
  constexpr auto kTheis = WellFunction::kTheis;
  constexpr auto kJacob = UnconfinedCorrection::kJacob;
  constexpr auto kForward = UnconfinedCorrection::kForward;
  for (const Case c : {Case{kCooperJacob, kJacob, 0, 1.339457, 5e-7},
                       Case{kCooperJacob, kForward, 0, 1.339457, 5e-7},
                       Case{kTheis, kJacob, 0, 0.1 + 1.24797704105, 1e-11},
                       Case{kTheis, kJacob, 1, 0.1 + 1.20904087368, 1e-11},
                       Case{kTheis, kForward, 2, 0.1 + 1.24797704105, 1e-11}}) {
    model.wellFunction = c.function;
    model.unconfinedCorrection = c.correction;
    model.aquiferType = static_cast<Integer>(c.aquiferType);
    ComputeDrawdownField();
    EXPECT_NEAR(Element(1, 1), c.element, c.tolerance)
        << "Theis " << (c.function == kTheis) << ", forward " << (c.correction == kForward)
        << ", aquifer type " << c.aquiferType;
  }
}

// The case of the pumping-test textbooks: Q 4088 m3/d, T 1000 m2/d, S 3e-4,
// r 1000 m, t 10 d, u = 0.0075, drawdown 1.40636669 m.
TEST_F(DrawdownField, TheisGivesThePublishedDrawdown) {
  model.wellFunction = WellFunction::kTheis;
  model.transmissivity = 1000.0;
  model.storativity = 3e-4;
  model.regionalGradient = 0.0;
  SetWells({{0.0, 0.0, 4088.0}});
  SetNodes({{600.0, 800.0}});
  SetTimes({10.0});
  ComputeDrawdownField();
  EXPECT_NEAR(Element(1, 1), 1.40636669, 5e-9);
}

// Forward is the inverse of Jacob's correction, taken once on the sum of the
// wells: its s_u - v s_u^2 / 2 gives back the confined sum s. Wells of 500 and
// 300 at 100 m from the node: s is 800 / (4 x 3.14 x 100) ln 22.5, or with
// Theis 800 / (4 pi 100) W(0.025) = 1.99676326568 (mpmath). At v = 0, s_u = s.
TEST_F(DrawdownField, ForwardUndoesJacobsCorrectionOfTheSum) {
  struct Case {
    WellFunction function;
    double v, confined;
  };
  const double cooperJacob = 800.0 / (4 * 3.14 * 100.0) * std::log(22.5);
  model.aquiferType = 1;
  model.unconfinedCorrection = UnconfinedCorrection::kForward;
  SetWells({{0.0, 0.0, 500.0}, {200.0, 0.0, 300.0}});
  for (const Case c : {Case{WellFunction::kCooperJacob, 0.05, cooperJacob},
                       Case{WellFunction::kTheis, 0.05, 1.99676326568},
                       Case{WellFunction::kTheis, 0.0, 1.99676326568},
                       Case{WellFunction::kCooperJacob, -0.05, cooperJacob}}) {
    model.wellFunction = c.function;
    model.inverseThickness = c.v;
    ComputeDrawdownField();
    const double unconfined = Element(1, 1) - 0.1;
    EXPECT_NEAR(unconfined - c.v * unconfined * unconfined / 2, c.confined, 1e-11)
        << "v " << c.v << ", s_u " << unconfined;
    // The unconfined aquifer, losing thickness, draws down more.
    if (c.v > 0) {
      EXPECT_GT(unconfined, c.confined);
    }
  }
}

// u = r^2 S / (4 T t) of every node-well pair, counted here as the field's
// range report should count it.
CooperJacobRange CountRange(int time) {
  CooperJacobRange range;
  for (int n = 1; n <= model.nodeCount; ++n) {
    for (int w = 1; w <= model.wellCount; ++w) {
      const double dx = model.nodeX[n].value() - model.wellX[w].value();
      const double dy = model.nodeY[n].value() - model.wellY[w].value();
      const double u = (dx * dx + dy * dy) * model.storativity.value() /
                       (4 * model.transmissivity.value() * model.times[time].value());
      range.largestU = std::max(range.largestU, u);
      if (u > 0.05) ++range.pairsAboveFiveHundredths;
      if (u >= 0.5625) ++range.pairsNotPositive;
    }
  }
  return range;
}

TEST_F(DrawdownField, ReportsWhereCooperJacobLeavesItsRange) {
  // The worked example lies inside: u = 0.025.
  ComputeDrawdownField();
  EXPECT_NEAR(model.cooperJacobRange[1].largestU, 0.025, 1e-15);
  EXPECT_EQ(model.cooperJacobRange[1].pairsAboveFiveHundredths, 0);
  EXPECT_EQ(model.cooperJacobRange[1].pairsNotPositive, 0);

  // Two wells, 20 nodes up to 650 m away, an early and a late time.
  SetWells({{0.0, 0.0, 500.0}, {300.0, 0.0, 200.0}});
  std::vector<Point> nodes;
  for (const double x : {-150.0, 50.0, 250.0, 450.0, 650.0}) {
    for (const double y : {25.0, 125.0, 225.0, 325.0}) nodes.push_back({x, y});
  }
  SetNodes(nodes);
  SetTimes({0.05, 2.0});
  ComputeDrawdownField();
  for (int t = 1; t <= 2; ++t) {
    const CooperJacobRange expected = CountRange(t);
    const CooperJacobRange& range = model.cooperJacobRange[t];
    EXPECT_NEAR(range.largestU, expected.largestU, 1e-12 * expected.largestU) << "time " << t;
    EXPECT_EQ(range.pairsAboveFiveHundredths, expected.pairsAboveFiveHundredths) << "time " << t;
    EXPECT_EQ(range.pairsNotPositive, expected.pairsNotPositive) << "time " << t;
    // Some pairs on either side of both limits, so the counts mean something.
    EXPECT_GT(expected.pairsNotPositive, 0);
    EXPECT_LT(expected.pairsNotPositive, expected.pairsAboveFiveHundredths);
  }

  // The Theis field is exact and reports nothing.
  model.wellFunction = WellFunction::kTheis;
  ComputeDrawdownField();
  EXPECT_EQ(model.cooperJacobRange[1].pairsAboveFiveHundredths, 0);
  EXPECT_EQ(model.cooperJacobRange[1].largestU, 0.0);
}

struct FailureCase {
  const char* name;
  void (*arrange)();
  int code;
  const char* detail;
  Location location;
};

class DrawdownFailure : public DrawdownField, public testing::WithParamInterface<FailureCase> {};

TEST_P(DrawdownFailure, StopsWithItsNumberAndPlace) {
  const FailureCase& c = GetParam();
  c.arrange();
  try {
    ComputeDrawdownField();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), c.code);
    EXPECT_EQ(failure.detail(), c.detail);
    EXPECT_EQ(failure.location().segment, c.location.segment);
    EXPECT_EQ(failure.location().offset, c.location.offset);
  }
}

void NothingToCompute() {
  model.wellCount = 0;
  model.nodeCount = 0;
  model.timeCount = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawdownFailure,
    testing::Values(
        FailureCase{"TransmissivityZero",
                    [] {
                      NothingToCompute();
                      model.transmissivity = 0.0;
                    },
                    kDivisionByZero,
                    "drawdown field: division by zero, the transmissivity is 0",
                    {0x0400, 0}},
        FailureCase{"StorativityZero",
                    [] {
                      NothingToCompute();
                      model.storativity = 0.0;
                    },
                    kDivisionByZero,
                    "drawdown field: division by zero, the storativity is 0",
                    {0x0400, 0}},
        FailureCase{
            "NodeOnWell",
            [] {
              SetWells({{0.0, 0.0, 500.0}, {40.0, 30.0, 100.0}});
              SetNodes({{100.0, 0.0}, {0.0, 50.0}, {10.0, 10.0}, {-5.0, 0.0}, {40.0, 30.0}});
            },
            kDivisionByZero,
            "drawdown field, time 1, node 5, well 2: division by zero, the node lies on "
            "the well",
            {0x0401, 5}},
        FailureCase{"TimeZero",
                    [] {
                      SetTimes({1.0, 0.0});
                    },
                    kInvalidOperation,
                    "drawdown field, time 2, node 1, well 1: logarithm of a value that is not "
                    "positive, the time is not positive",
                    {0x0402, 1}},
        FailureCase{"NegativeTime",
                    [] { SetTimes({-1.0}); },
                    kInvalidOperation,
                    "drawdown field, time 1, node 1, well 1: logarithm of a value that is not "
                    "positive, the time is not positive",
                    {0x0401, 1}},
        FailureCase{"OppositeSigns",
                    [] { model.storativity = -0.001; },
                    kInvalidOperation,
                    "drawdown field, time 1, node 1, well 1: logarithm of a value that is not "
                    "positive, the transmissivity and the storativity have opposite signs",
                    {0x0401, 1}},
        // q = 225000 / 1e-40 is beyond the range of a Real.
        FailureCase{"OverflowNextToTheWell",
                    [] {
                      SetNodes({{1.0e-20, 0.0}});
                    },
                    kOverflow,
                    "drawdown field, time 1, node 1, well 1: overflow",
                    {0x0401, 1}},
        // The product of timeCoefficient 1e38 and time 10 overflows before the
        // division by the r^2 of 0 is reached.
        FailureCase{"OverflowBeforeNodeOnWell",
                    [] {
                      model.transmissivity = 1.0;
                      model.storativity = 2.25e-38;
                      SetNodes({{0.0, 0.0}});
                      SetTimes({10.0});
                    },
                    kOverflow,
                    "drawdown field, time 1, node 1, well 1: overflow",
                    {0x0401, 1}},
        // The Theis field fails where the Cooper-Jacob one does, each with its own line.
        FailureCase{"TheisTransmissivityZero",
                    [] {
                      NothingToCompute();
                      model.wellFunction = WellFunction::kTheis;
                      model.transmissivity = 0.0;
                    },
                    kDivisionByZero,
                    "drawdown field: division by zero, the transmissivity is 0",
                    {0x0400, 0}},
        FailureCase{"TheisStorativityZero",
                    [] {
                      NothingToCompute();
                      model.wellFunction = WellFunction::kTheis;
                      model.storativity = 0.0;
                    },
                    kDivisionByZero,
                    "drawdown field: division by zero, the storativity is 0",
                    {0x0400, 0}},
        FailureCase{"TheisNodeOnWell",
                    [] {
                      model.wellFunction = WellFunction::kTheis;
                      SetWells({{0.0, 0.0, 500.0}, {40.0, 30.0, 100.0}});
                      SetNodes({{100.0, 0.0}, {40.0, 30.0}});
                    },
                    kDivisionByZero,
                    "drawdown field, time 1, node 2, well 2: the node lies on the well, where "
                    "the drawdown has no finite value",
                    {0x0401, 2}},
        FailureCase{"TheisTimeZero",
                    [] {
                      model.wellFunction = WellFunction::kTheis;
                      SetTimes({1.0, 0.0});
                    },
                    kInvalidOperation,
                    "drawdown field, time 2, node 1, well 1: the well function of a u that is "
                    "not positive, the time is not positive",
                    {0x0402, 1}},
        FailureCase{"TheisOppositeSigns",
                    [] {
                      model.wellFunction = WellFunction::kTheis;
                      model.storativity = -0.001;
                    },
                    kInvalidOperation,
                    "drawdown field, time 1, node 1, well 1: the well function of a u that is "
                    "not positive, the transmissivity and the storativity have opposite signs",
                    {0x0401, 1}},
        // r^2 = 1e-320 is not 0, but u = r^2 / 400000 is.
        FailureCase{"TheisNextToTheWell",
                    [] {
                      model.wellFunction = WellFunction::kTheis;
                      SetNodes({{1.0e-160, 0.0}});
                    },
                    kOverflow,
                    "drawdown field, time 1, node 1, well 1: overflow, the node is too close to "
                    "the well",
                    {0x0401, 1}},
        // With v = 0.5 (2 m of saturated thickness) the confined drawdown may
        // not pass 1 m: node 2, 100 m from the well, reaches 1.239457 at time 2.
        FailureCase{"ForwardDewatering",
                    [] {
                      model.aquiferType = 1;
                      model.unconfinedCorrection = UnconfinedCorrection::kForward;
                      model.inverseThickness = 0.5;
                      SetNodes({{400.0, 0.0}, {100.0, 0.0}});
                      SetTimes({0.01, 1.0});
                    },
                    kDewatered,
                    "drawdown field, time 2, node 2: the wells would dewater the aquifer: the "
                    "confined drawdown 1.23946 exceeds half the saturated thickness 1/factor = 2",
                    {0x0402, 2}},
        // Node 2 lies on the well, time 2 is 0: all nodes of time 1 come first.
        FailureCase{"TimesOutsideNodes",
                    [] {
                      SetNodes({{100.0, 0.0}, {0.0, 0.0}});
                      SetTimes({1.0, 0.0});
                    },
                    kDivisionByZero,
                    "drawdown field, time 1, node 2, well 1: division by zero, the node lies on "
                    "the well",
                    {0x0401, 2}}),
    [](const testing::TestParamInfo<FailureCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace drawdown
