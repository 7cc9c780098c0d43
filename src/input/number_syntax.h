// The syntax of the data file's numbers, checked and converted from a
// token's kept characters.
#pragma once

#include <cstdint>
#include <string_view>

namespace drawdown {

// Characters of a token that are converted; the rest is passed over.
inline constexpr int kIntegerTokenLength = 32;
inline constexpr int kRealTokenLength = 64;

// The exponent of a Real lies within -63..63.
inline constexpr int kMaxExponent = 63;

enum class NumberCheck {
  kValid,
  kMalformed,   // not of the syntax
  kOutOfRange,  // of the syntax, but its value does not fit
};

// Optional sign, then decimal digits or "$" and hexadecimal digits; the
// value must fit a signed 32-bit integer.
NumberCheck ParseInteger(std::string_view text, std::int32_t& value);

// Optional sign, digits, optionally "." and digits, optionally "E" or "e",
// an optional sign and digits (-63..63); the value must lie within
// ±kRealMax. Converted exactly (nearest double).
NumberCheck ParseReal(std::string_view text, double& value);

}  // namespace drawdown
