#include "drawdown/drawdown_field.h"

#include <gtest/gtest.h>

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
