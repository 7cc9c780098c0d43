/*
 * Pins the exact text and digit counts of the number helpers with tables of inputs and results,
 * from digits before the point and tick decimals to five-character labels and scientific notation.
 * A failing row does not stop its loop, and the streamed input tells which row it was. The texts
 * are compared whole, so leading blanks count.
 */
#include "plot/number_text.h"

#include <gtest/gtest.h>

namespace drawdown {
namespace {

// The count is the base-10 logarithm of the magnitude, cut toward zero, plus 1: 250 gives 2.39,
// then 2, then 3; 0.05 gives -1.30, then -1, then 0. Rounding down instead would turn the 1 for
// 0.5 into 0. Zero has no logarithm and counts as one digit.
TEST(DigitsBeforePoint, TruncatesTheLogarithmTowardZero) {
  const struct {
    double v;
    int digits;
  } cases[] = {{0.0, 1},  {5.0, 1},   {0.5, 1},    {0.11, 1},    {9.99, 1},
               {10.0, 2}, {50.0, 2},  {-50.0, 2},  {99.0, 2},    {250.0, 3},
               {0.05, 0}, {0.011, 0}, {0.005, -1}, {0.0011, -1}, {0.0005, -2}};
  for (const auto& c : cases) EXPECT_EQ(DigitsBeforePoint(c.v), c.digits) << c.v;
}

// The rows equal 3 less DigitsBeforePoint of the range, held to at most 4: 50 gives 3 - 2 = 1,
// 0.05 gives 3 - 0 = 3, and 1.0e-6 would give 8 but stays at 4.
TEST(TickDecimals, FollowTheRangeOfTheWindow) {
  const struct {
    double range;
    int decimals;
  } cases[] = {{500.0, 0}, {100.0, 0}, {99.9, 1}, {50.0, 1},  {10.0, 1},  {9.0, 2},    {1.0, 2},
               {0.11, 2},  {0.0, 2},   {0.05, 3}, {0.011, 3}, {0.005, 4}, {0.0011, 4}, {1.0e-6, 4}};
  for (const auto& c : cases) EXPECT_EQ(TickDecimals(c.range), c.decimals) << c.range;
}

// The number is rounded to its decimals first, then padded on the left to five characters or cut
// to the first five. So 0.0025 with 4 decimals is complete as 0.0025 and loses its last digit to
// the cut, not to rounding.
TEST(TickLabel, RoundsHalvesAwayFromZeroAndCutsAfterFive) {
  const struct {
    double v;
    int decimals;
    const char* label;
  } cases[] = {
      {0.0, 1, "  0.0"},       {50.0, 1, " 50.0"},
      {100.0, 0, "  100"},     {0.25, 2, " 0.25"},
      {1.0, 2, " 1.00"},       {-150.0, 1, "-150."},  // six characters, cut after the fifth
      {123456.0, 0, "12345"},  {0.0, 4, "0.000"},
      {0.0025, 4, "0.002"},    {0.125, 2, " 0.13"},  // an exact half: away from zero, not to even
      {0.375, 2, " 0.38"},     {2.5, 0, "    3"},
      {-2.5, 0, "   -3"},      {0.145, 2, " 0.14"},  // stored just below the half
      {1.005, 2, " 1.00"},                           // likewise
      {0.1 + 0.2, 2, " 0.30"},                       // just above 0.3, far from a half
      {9.996, 2, "10.00"},                           // the carry adds a digit before the point
      {99999.5, 0, "10000"},                         // and then the cut applies
      {-0.001, 2, "-0.00"},    {-0.0, 1, "  0.0"},
      {1.0e30, 0, "10000"},    {1.0e-30, 4, "0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TickLabel(c.v, static_cast<Integer>(c.decimals)).view(), c.label)
        << c.v << " with " << c.decimals;
  }
}

// A tab is no blank here, so it stays and also shields what follows it.
TEST(TrimBlanks, RemovesOnlyOuterBlanks) {
  EXPECT_EQ(TrimBlanks("  0.0"), "0.0");
  EXPECT_EQ(TrimBlanks(" 1 2 "), "1 2");
  EXPECT_EQ(TrimBlanks("     "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks("\t1 "), "\t1");
}

// Decimals outside 0 to 10 act as the nearer end: 12 gives the text of 10, and -2 that of 0, which
// keeps its point. The first column is the sign's, blank unless the value is below zero.
TEST(ScientificText, RoundsToElevenDigitsThenCuts) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {3600.0, 3, " 3.600E+03"},
      {0.5, 3, " 5.000E-01"},
      {-25.0, 3, "-2.500E+01"},
      {1.23456, 3, " 1.234E+00"},  // cut, not rounded to 1.235
      {3600.0, 0, " 3.E+03"},
      {3600.0, 10, " 3.6000000000E+03"},
      {3600.0, 12, " 3.6000000000E+03"},
      {1.23456, -2, " 1.E+00"},
      {0.0, 10, " 0.0000000000E+00"},
      {-0.0, 3, " 0.000E+00"},
      {2.0 / 3.0, 10, " 6.6666666667E-01"},
      {2.0 / 3.0, 3, " 6.666E-01"},  // the 11-digit rounding is not redone
      {0.1 + 0.2, 10, " 3.0000000000E-01"},
      {100000000005.0, 10, " 1.0000000001E+11"},  // exact halves go away from zero
      {100000000025.0, 10, " 1.0000000003E+11"},
      {-100000000005.0, 10, "-1.0000000001E+11"},
      {100000000004.0, 10, " 1.0000000000E+11"},
      {999999999995.0, 10, " 1.0000000000E+12"},  // the carry moves the exponent
      {1.0e-5, 3, " 1.000E-05"},
      {-1.7e38, 3, "-1.700E+38"},
      {2.9e-39, 3, " 2.900E-39"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScientificText(c.value, static_cast<Integer>(c.decimals)).view(), c.text)
        << c.value << " with " << c.decimals;
  }
}

}  // namespace
}  // namespace drawdown
