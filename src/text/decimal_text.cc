#include "text/decimal_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drawdown {
namespace {

constexpr std::size_t kLongestDecimal = 64;

// The fewest significant digits that read back as `value` (positive,
// finite), and the decimal exponent of the first: 0.0015 gives "15" and -3.
void ShortestDigits(double value, std::string& digits, int& exponent) {
  std::array<char, 40> text{};
  // 17 significant digits always read back.
  for (int decimals = 0; decimals <= 16; ++decimals) {
    std::snprintf(text.data(), text.size(), "%.*e", decimals, value);
    if (std::strtod(text.data(), nullptr) == value) break;
  }
  const char* const e = std::strchr(text.data(), 'e');
  digits.clear();
  for (const char* c = text.data(); c < e; ++c) {
    if (*c != '.') digits += *c;
  }
  exponent = std::atoi(e + 1);
}

// "d.ddde+XX", at least two exponent digits, as printf writes it. Texts are
// built by appending: GCC 12's release build misreads operator+ on strings
// as an overlapping copy.
std::string Scientific(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text.append(".").append(digits, 1);
  text.append(exponent < 0 ? "e-" : "e+");
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text += '0';
  return text.append(std::to_string(magnitude));
}

// A whole number beyond its shortest digits is written with all of its
// exact digits, as std::to_chars writes it.
std::string Fixed(double value, const std::string& digits, int exponent) {
  std::string text;
  if (exponent < 0) {
    text.append("0.").append(static_cast<std::size_t>(-exponent) - 1, '0');
    return text.append(digits);
  }
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (whole < digits.size()) {
    return text.append(digits, 0, whole).append(".").append(digits, whole);
  }
  std::array<char, 320> exact{};
  std::snprintf(exact.data(), exact.size(), "%.0f", value);
  return text.append(exact.data());
}

}  // namespace

bool ReadDecimalC(std::string_view text, double& value) {
  std::array<char, kLongestDecimal + 1> terminated{};
  if (text.empty() || text.size() > kLongestDecimal) return false;
  text.copy(terminated.data(), text.size());
  char* end = nullptr;
  value = std::strtod(terminated.data(), &end);
  return end == terminated.data() + text.size();
}

int PrintFixedC(double value, int places, char* out, int capacity) {
  const int length = std::snprintf(out, static_cast<std::size_t>(capacity), "%.*f", places, value);
  return length < 0 || length >= capacity ? -1 : length;
}

void AppendShortestC(std::string& out, double value) {
  if (std::signbit(value)) out += '-';
  value = std::fabs(value);
  if (value == 0) {
    out += '0';
    return;
  }
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  const std::string fixed = Fixed(value, digits, exponent);
  const std::string scientific = Scientific(digits, exponent);
  out += fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace drawdown
