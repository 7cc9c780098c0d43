// Decimal text and doubles through the C library (strtod and snprintf in the
// C locale, which the program never leaves), for a standard library without
// floating-point std::from_chars and std::to_chars: the browser build's. Each
// gives exactly what its std:: counterpart gives.
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// The nearest double to the unsigned decimal `text` (digits, an optional
// fraction and exponent, at most 64 characters); false unless all of `text`
// is one such number.
bool ReadDecimalC(std::string_view text, double& value);

// `value` in fixed notation with `places` decimals, exactly rounded, into
// out[0, capacity), followed by a terminating zero that must fit as well; the
// number of characters before it, or -1 when they do not fit. Takes no
// dynamic memory.
int PrintFixedC(double value, int places, char* out, int capacity);

// Appends the shortest text that reads back as `value` (finite), in the form
// std::to_chars(value) picks: fixed or scientific, whichever is shorter, fixed
// on a tie ("250", "0.1", "1e-05", "1.7e+38").
void AppendShortestC(std::string& out, double value);

}  // namespace drawdown
