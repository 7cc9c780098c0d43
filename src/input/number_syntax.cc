#include "input/number_syntax.h"

#include <charconv>

#include "model/real.h"
#include "text/decimal_text.h"

namespace drawdown {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes a leading sign off `text`; true when it was a minus.
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// Takes the leading decimal digits off `text`; how many there were.
std::size_t TakeDigits(std::string_view& text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[count])) ++count;
  text.remove_prefix(count);
  return count;
}

// The nearest double to the unsigned decimal `text`, whose syntax has been
// checked; false when the conversion fails.
bool ConvertDecimal(std::string_view text, double& magnitude) {
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude,
                                            std::chars_format::general);
  return error == std::errc{} && end == text.data() + text.size();
#else
  // The browser build's standard library has no from_chars for floating point.
  return ReadDecimalC(text, magnitude);
#endif
}

}  // namespace

NumberCheck ParseInteger(std::string_view text, std::int32_t& value) {
  value = 0;
  const bool negative = TakeSign(text);
  const bool hex = !text.empty() && text.front() == '$';
  if (hex) text.remove_prefix(1);
  if (text.empty()) return NumberCheck::kMalformed;
  // The magnitude of a 32-character token fits 64 bits only while it is in
  // range, so accumulation stops as soon as it leaves the range.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  bool inRange = true;
  for (const char c : text) {
    const int digit = hex ? HexDigit(c) : (IsDigit(c) ? c - '0' : -1);
    if (digit < 0) return NumberCheck::kMalformed;
    if (inRange) {
      magnitude = magnitude * (hex ? 16 : 10) + digit;
      inRange = magnitude <= kLimit;
    }
  }
  if (!inRange || magnitude > (negative ? kLimit : kLimit - 1)) return NumberCheck::kOutOfRange;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return NumberCheck::kValid;
}

NumberCheck ParseReal(std::string_view text, double& value) {
  value = 0.0;
  std::string_view rest = text;
  TakeSign(rest);
  const std::string_view unsignedText = rest;
  if (TakeDigits(rest) == 0) return NumberCheck::kMalformed;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    if (TakeDigits(rest) == 0) return NumberCheck::kMalformed;
  }
  if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    rest.remove_prefix(1);
    TakeSign(rest);  // the bound is the same on both sides
    const std::string_view digits = rest;
    const std::size_t count = TakeDigits(rest);
    if (count == 0) return NumberCheck::kMalformed;
    int exponent = 0;
    for (std::size_t i = 0; i < count && exponent <= kMaxExponent; ++i) {
      exponent = exponent * 10 + (digits[i] - '0');
    }
    if (exponent > kMaxExponent) return NumberCheck::kMalformed;
  }
  if (!rest.empty()) return NumberCheck::kMalformed;

  // from_chars takes no leading plus, so the sign is applied here.
  double magnitude = 0.0;
  // 64 characters and an exponent within ±63 stay far inside a double's
  // range, so only the bound of Real can be passed.
  if (!ConvertDecimal(unsignedText, magnitude) || magnitude > kRealMax) {
    return NumberCheck::kOutOfRange;
  }
  value = text.front() == '-' ? -magnitude : magnitude;
  return NumberCheck::kValid;
}

}  // namespace drawdown
