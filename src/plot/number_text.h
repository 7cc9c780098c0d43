// The texts of numbers on a plot: tick labels in fixed-point notation and
// numbers in shortened scientific notation. Both round the double's exact
// decimal value, halves away from zero, and use no dynamic memory.
#pragma once

#include <string_view>

#include "model/real.h"

namespace drawdown {

// A short text in a fixed buffer.
template <int N>
struct ShortText {
  char chars[N] = {};
  int length = 0;

  std::string_view view() const { return std::string_view(chars, length); }
};

// A tick label: at most five characters.
using TickText = ShortText<5>;
// A number in scientific notation: 17 characters, 18 with a three-digit
// exponent (a magnitude below 1e-99, which only a value below the Real's
// smallest can have).
using NumberLabel = ShortText<18>;

// 1 for zero; otherwise Ln|v| / Ln 10 truncated toward zero, plus 1.
Integer DigitsBeforePoint(Real v);

// Decimals of the tick labels of an axis whose window spans `range` (>= 0):
// 0 from 100 on, otherwise 3 - DigitsBeforePoint(range) but at most 4.
Integer TickDecimals(Real range);

// `v` with exactly `decimals` digits after the point (none and no point for
// 0; at most 16), rounded at the last digit, right-aligned in five characters
// and cut after the fifth.
TickText TickLabel(Real v, Integer decimals);

// `text` without its leading and trailing blanks (code 32 only).
std::string_view TrimBlanks(std::string_view text);

// `value` as " d.ddddddddddE+dd" (sign position, 11 significant digits),
// then cut to `decimals` digits after the point without a second rounding;
// 10 or more keeps all, 0 keeps the point, a negative count counts as 0.
NumberLabel ScientificText(Real value, Integer decimals);

}  // namespace drawdown
