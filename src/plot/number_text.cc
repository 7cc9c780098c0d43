#include "plot/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "text/decimal_text.h"

namespace drawdown {
namespace {

// Enough for every double in fixed notation with all its decimal places: 309
// digits before the point, 1074 after, the point and a spare leading digit.
constexpr int kExactCapacity = 1400;
// More decimals than a five-character label can show; rounding further out
// could still carry into what it shows, so the cap is generous.
constexpr int kMostTickDecimals = 16;

// The exact decimal expansion of a magnitude: digits[1 .. count] in order,
// the first `whole` of them (at least one) before the point. digits[0] is a
// spare '0' that takes the carry of a rounding.
struct ExactDigits {
  char digits[kExactCapacity];
  int count = 0;
  int whole = 0;

  // Zeros continue the expansion beyond its last digit.
  char At(int index) const { return index <= count ? digits[index] : '0'; }
};

// `magnitude` in fixed notation with `places` decimals, rounded to nearest,
// into `out` (no terminating zero); returns the number of characters.
int PrintFixed(double magnitude, int places, char* out, int capacity) {
#if defined(__cpp_lib_to_chars)
  return static_cast<int>(
      std::to_chars(out, out + capacity, magnitude, std::chars_format::fixed, places).ptr - out);
#else
  // The browser build's standard library has no to_chars for floating point.
  // The expansion always leaves room for the terminating zero it adds.
  return PrintFixedC(magnitude, places, out, capacity);
#endif
}

// A double is an exact binary fraction, so it has a finite decimal expansion;
// printing it with as many places as its lowest mantissa bit needs gives every
// digit exactly, with nothing left over to be rounded.
void ExpandExactly(double magnitude, ExactDigits& out) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  // The lowest of the 53 mantissa bits is worth 2^(exponent - 53), a number
  // with exactly 53 - exponent decimal places.
  const int places = std::clamp(53 - exponent, 0, 1074);
  char* const first = out.digits + 1;
  const int length = PrintFixed(magnitude, places, first, kExactCapacity - 1);
  const char* const point = static_cast<const char*>(std::memchr(first, '.', length));
  out.whole = point == nullptr ? length : static_cast<int>(point - first);
  if (point != nullptr) {
    std::memmove(first + out.whole, point + 1, length - out.whole - 1);
  }
  out.count = point == nullptr ? length : length - 1;
  out.digits[0] = '0';
}

// Rounds digits[first .. last] at `last`, halves away from zero: up when the
// next digit is 5 or more, which for a magnitude is exactly "at least half".
// Returns the index where the rounded digits begin (first - 1 after a carry
// out of the first digit).
int RoundAt(char* digits, int first, int last, char next) {
  if (next < '5') return first;
  int index = last;
  while (index >= first && digits[index] == '9') digits[index--] = '0';
  if (index >= first) {
    ++digits[index];
    return first;
  }
  digits[first - 1] = '1';
  return first - 1;
}

// Appends to a text cut after its capacity; counts every character offered.
template <int N>
struct CutText {
  char chars[N] = {};
  int offered = 0;

  void Add(char c) {
    if (offered < N) chars[offered] = c;
    ++offered;
  }
};

}  // namespace

Integer DigitsBeforePoint(Real v) {
  if (v == Real(0.0)) return 1;
  return static_cast<Integer>(Trunc(Ln(Abs(v)) / Ln(Real(10.0))) + 1);
}

Integer TickDecimals(Real range) {
  if (range >= Real(100.0)) return 0;
  return static_cast<Integer>(std::min(3 - DigitsBeforePoint(range), 4));
}

TickText TickLabel(Real v, Integer decimals) {
  const int places = std::clamp<int>(decimals, 0, kMostTickDecimals);
  ExactDigits exact;
  ExpandExactly(std::fabs(v.value()), exact);
  // Keep the whole digits and `places` decimals; the digit after them decides.
  const int last = exact.whole + places;
  for (int i = exact.count + 1; i <= last; ++i) exact.digits[i] = '0';
  const int begin = RoundAt(exact.digits, 1, last, exact.At(last + 1));
  const int pointAfter = exact.whole;  // index of the last whole digit

  CutText<5> text;
  if (v < Real(0.0)) text.Add('-');
  for (int i = begin; i <= last; ++i) {
    text.Add(exact.digits[i]);
    if (i == pointAfter && places > 0) text.Add('.');
  }
  // Right-aligned by blanks on the left; a longer text keeps its first five.
  TickText label;
  label.length = 5;
  const int shown = std::min(text.offered, 5);
  std::fill(label.chars, label.chars + 5 - shown, ' ');
  std::copy(text.chars, text.chars + shown, label.chars + 5 - shown);
  return label;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

NumberLabel ScientificText(Real value, Integer decimals) {
  constexpr int kDigits = 11;
  ExactDigits exact;
  ExpandExactly(std::fabs(value.value()), exact);
  int lead = 1;
  while (lead <= exact.count && exact.digits[lead] == '0') ++lead;

  // mantissa[1 .. 11] are the significant digits, mantissa[0] takes a carry.
  char mantissa[kDigits + 1] = {};
  int exponent = 0;
  if (lead > exact.count) {
    std::fill(mantissa, mantissa + kDigits + 1, '0');
  } else {
    for (int i = 0; i < kDigits; ++i) mantissa[i + 1] = exact.At(lead + i);
    exponent = exact.whole - lead;
    if (RoundAt(mantissa, 1, kDigits, exact.At(lead + kDigits)) == 0) {
      // 9.99999999995 and up became 10: one digit more before the point.
      ++exponent;
    }
  }
  // After a carry mantissa[0] is '1' and mantissa[1 ..] are all '0', so the
  // leading digit is mantissa[0] and the ten after it are zeros either way.
  const bool carried = mantissa[0] == '1';
  const char* const significant = carried ? mantissa : mantissa + 1;

  const int kept = std::clamp<int>(decimals, 0, kDigits - 1);
  NumberLabel text;
  const auto add = [&text](char c) { text.chars[text.length++] = c; };
  add(value < Real(0.0) ? '-' : ' ');
  add(significant[0]);
  add('.');
  for (int i = 1; i <= kept; ++i) add(significant[i]);
  add('E');
  add(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) add(static_cast<char>('0' + magnitude / 100));
  add(static_cast<char>('0' + magnitude / 10 % 10));
  add(static_cast<char>('0' + magnitude % 10));
  return text;
}

}  // namespace drawdown
