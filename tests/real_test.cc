#include "model/real.h"

#include <gtest/gtest.h>

#include "model/failure.h"
#include "model/site.h"

namespace drawdown {
namespace {

int FailureCode(auto&& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

TEST(Real, ChecksEveryOperation) {
  const Real big = 1.0e38;
  EXPECT_EQ(FailureCode([&] { (void)(big * Real(2.0)); }), kOverflow);
  EXPECT_EQ(FailureCode([&] { (void)(big + big); }), kOverflow);
  EXPECT_EQ(FailureCode([&] { (void)(-big - big); }), kOverflow);
  EXPECT_EQ(FailureCode([&] { (void)(Real(1.0) / Real(0.0)); }), kDivisionByZero);
  EXPECT_EQ(FailureCode([&] { (void)(Real(1.0) / Real(1.0e-300)); }), kOverflow);
  EXPECT_EQ(FailureCode([&] { (void)Ln(Real(0.0)); }), kInvalidOperation);
  EXPECT_EQ(FailureCode([&] { (void)Ln(Real(-1.0)); }), kInvalidOperation);
  EXPECT_EQ(FailureCode([&] { (void)(big + Real(1.0)); }), 0);
}

TEST(Real, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(Round(336.5), 337);
  EXPECT_EQ(Round(-0.5), -1);
  EXPECT_EQ(Round(0.49999), 0);
  EXPECT_EQ(Round(32767.4), 32767);
  EXPECT_EQ(Round(-32768.4), -32768);
  EXPECT_EQ(FailureCode([] { (void)Round(32767.5); }), kInvalidOperation);
  EXPECT_EQ(FailureCode([] { (void)Round(-1.0e30); }), kInvalidOperation);
  EXPECT_EQ(Trunc(-2.9), -2);
}

TEST(Failure, MessageHasTheFixedForm) {
  EXPECT_EQ(Failure(kFileNotOpened, {0x0001, 0x0001}, "").Message(),
            "Runtime error 104 at 0001:0001.\r\n");
  EXPECT_EQ(Failure(5, {0xABCD, 0x00EF}, "").Message(), "Runtime error 005 at ABCD:00EF.\r\n");
  EXPECT_EQ(Failure(kGraphicsNotInitialized, {}, "").Message(),
            "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

TEST(Site, ArithmeticFailureNamesThePlace) {
  EnterPhase(Phase::kDrawdown);
  site.time = 2;
  site.node = 0x12;
  site.well = 3;
  try {
    (void)(Real(1.0) / Real(0.0));
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(), "Runtime error 200 at 0402:0012.\r\n");
    EXPECT_EQ(failure.detail(), "drawdown field, time 2, node 18, well 3: division by zero");
  }
  EnterPhase(Phase::kNone);
}

}  // namespace
}  // namespace drawdown
