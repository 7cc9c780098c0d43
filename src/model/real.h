// The program's real number and integer.
//
// Real is a double whose every arithmetic operation is checked against the
// range the program promises (about ±1.7e38, no infinities, no NaN): a result
// beyond it is failure 205, a division by zero 200, the logarithm of a value
// that is not positive 207. Integer is the 16-bit count, index and flag type.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace drawdown {

using Integer = std::int16_t;

// Largest magnitude a Real may hold.
inline constexpr double kRealMax = 1.7e38;

// Throws the failure of `code` with `reason` at the current site (site.h).
[[noreturn]] void FailArithmetic(int code, const char* reason);

class Real {
 public:
  constexpr Real() = default;
  constexpr Real(double value) : value_(value) {}  // NOLINT: literals read as Reals

  constexpr double value() const { return value_; }

  friend Real operator+(Real a, Real b) { return Checked(a.value_ + b.value_); }
  friend Real operator-(Real a, Real b) { return Checked(a.value_ - b.value_); }
  friend Real operator*(Real a, Real b) { return Checked(a.value_ * b.value_); }
  friend Real operator/(Real a, Real b) {
    if (b.value_ == 0.0) FailArithmetic(200, "division by zero");
    return Checked(a.value_ / b.value_);
  }
  friend constexpr Real operator-(Real a) { return Real(-a.value_); }
  // clang-tidy 14 takes the 0 of the synthesized comparison for a null pointer.
  friend constexpr auto operator<=>(Real a, Real b) = default;  // NOLINT(modernize-use-nullptr)

 private:
  static Real Checked(double result) {
    // Also catches the infinities a double would produce on the way, and a
    // NaN, which compares false; one comparison for both signs.
    if (!(std::fabs(result) <= kRealMax)) FailArithmetic(205, "overflow");
    return Real(result);
  }

  double value_ = 0.0;
};

// Natural logarithm; a value that is not positive is failure 207.
Real Ln(Real x);

// Absolute value (exact, cannot fail).
constexpr Real Abs(Real x) { return x.value() < 0 ? -x : x; }

// Rounds to the nearest integer, halves away from zero; a result outside
// -32768..32767 is failure 207 (a real too large to become an integer).
Integer Round(Real x);

// Truncates toward zero; a result outside -32768..32767 is failure 207.
Integer Trunc(Real x);

}  // namespace drawdown
