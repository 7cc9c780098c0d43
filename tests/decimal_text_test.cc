// The C library's conversions, which the browser build uses, against the
// standard library's std::from_chars and std::to_chars, which the native
// builds use: the same doubles and the same texts.
#include "text/decimal_text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace drawdown {
namespace {

// Values where a conversion goes wrong first: powers of ten, halves, the
// edges of the double range, long whole numbers, the program's bound.
const std::vector<double> kEdgeValues = {0.0,
                                         1.0,
                                         250.0,
                                         0.1,
                                         0.3,
                                         1e-5,
                                         5e-324,
                                         2.2250738585072014e-308,
                                         1.7976931348623157e308,
                                         1.7e38,
                                         1e15,
                                         1e16,
                                         1e17,
                                         1e21,
                                         1e22,
                                         1e23,
                                         123456789012345680000.0,
                                         9007199254740993.0,
                                         0.5,
                                         2.5,
                                         0.125,
                                         1e-63,
                                         9.999999999999999e62,
                                         12345.678,
                                         0.001,
                                         0.0001,
                                         1e100};

std::vector<double> SampleValues() {
  std::vector<double> values;
  for (const double v : kEdgeValues) {
    values.push_back(v);
    values.push_back(-v);
  }
  std::mt19937_64 random(18);
  std::uniform_real_distribution<double> metres(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) {
    const double any = std::bit_cast<double>(random());
    if (std::isfinite(any)) values.push_back(any);
    values.push_back(metres(random));
    values.push_back(std::round(metres(random)));
    values.push_back(metres(random) * 1e-7);
  }
  return values;
}

std::string StdShortest(double value) {
  std::array<char, 64> text{};
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

TEST(DecimalText, ShortestTextIsTheStandardLibrarysText) {
  for (const double value : SampleValues()) {
    std::string text;
    AppendShortestC(text, value);
    ASSERT_EQ(text, StdShortest(value)) << std::hexfloat << value;
  }
}

TEST(DecimalText, ReadsTheDoubleTheStandardLibraryReads) {
  std::mt19937_64 random(18);
  std::uniform_int_distribution<int> exponent(-63, 63);
  std::uniform_int_distribution<int> digitCount(1, 30);
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<std::string> texts = {"0",
                                    "1",
                                    "1.5",
                                    "1e-2",
                                    "1.5E3",
                                    "0.1",
                                    "2.5",
                                    "17E37",
                                    "9007199254740993",
                                    "1.7976931348623157E38"};
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = digitCount(random); n > 0; --n) text += static_cast<char>('0' + digit(random));
    // A point after the first digit, then the exponent, each appended: GCC
    // 12's release build warns falsely of overlap in insert and operator+.
    if (i % 2 == 0) text = text.substr(0, 1).append(".").append(text.substr(1));
    text += 'e';
    text += std::to_string(exponent(random));
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    double value = -1.0;
    ASSERT_TRUE(ReadDecimalC(text, value)) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << text;
  }
}

TEST(DecimalText, ReadsOnlyAWholeNumber) {
  double value = 0.0;
  EXPECT_FALSE(ReadDecimalC("", value));
  EXPECT_FALSE(ReadDecimalC("1.5x", value));
  EXPECT_FALSE(ReadDecimalC(std::string(65, '1'), value));
  EXPECT_TRUE(ReadDecimalC(std::string(64, '1'), value));
}

TEST(DecimalText, PrintsEveryFixedDigitTheStandardLibraryPrints) {
  std::array<char, 1400> text{};
  std::array<char, 1400> expected{};
  const int capacity = static_cast<int>(text.size());
  const std::vector<double> values = SampleValues();
  for (std::size_t i = 0; i < 5000; ++i) {
    const double value = values[i];
    if (std::fabs(value) > 1e38) continue;  // beyond any Real
    // Every decimal of the exact expansion, and a few that round.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    for (const int places : {0, 3, std::clamp(53 - binaryExponent, 0, 1074)}) {
      const auto result = std::to_chars(expected.data(), expected.data() + expected.size(),
                                        std::fabs(value), std::chars_format::fixed, places);
      const int length = PrintFixedC(std::fabs(value), places, text.data(), capacity);
      ASSERT_EQ(std::string(text.data(), static_cast<std::size_t>(std::max(length, 0))),
                std::string(expected.data(), result.ptr))
          << std::hexfloat << value << " places " << places;
    }
  }
  EXPECT_EQ(PrintFixedC(123.5, 1, text.data(), 5), -1);  // "123.5" and its zero need 6
  EXPECT_EQ(PrintFixedC(123.5, 1, text.data(), 6), 5);
}

}  // namespace
}  // namespace drawdown
