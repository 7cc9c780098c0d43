#include "drawdown/exponential_integral.h"

#include <cmath>
#include <limits>

namespace drawdown {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kEulerGamma = 0.57721566490153286061;

// -gamma - ln u - sum (-u)^k / (k k!): alternating, but for u <= 1 no term
// exceeds 1 while the value stays above 0.2, so the cancellation costs at
// most a few units in the last place.
double SmallArgumentSeries(double u) {
  double power = 1.0;  // (-u)^k / k!
  double sum = 0.0;
  for (int k = 1; k < 64; ++k) {
    power *= -u / k;
    const double term = power / k;
    sum += term;
    if (std::fabs(term) <= std::fabs(sum) * kEpsilon) break;
  }
  return -kEulerGamma - std::log(u) - sum;
}

// e^-u / (u + 1 - 1^2 / (u + 3 - 2^2 / (u + 5 - ...))), evaluated from the
// front by the modified Lentz method; for u > 1 it converges in well under a
// hundred steps (the most near u = 1), and the loop's bound is only a guard.
double LargeArgumentFraction(double u) {
  constexpr double kTiny = 1e-300;  // stands in for a zero denominator
  double b = u + 1.0;
  double c = 1.0 / kTiny;
  double d = 1.0 / b;
  double value = d;
  for (int i = 1; i < 1000; ++i) {
    const double a = -static_cast<double>(i) * static_cast<double>(i);
    b += 2.0;
    d = 1.0 / (a * d + b);
    c = b + a / c;
    const double delta = c * d;
    value *= delta;
    if (std::fabs(delta - 1.0) <= kEpsilon) break;
  }
  return value * std::exp(-u);
}

}  // namespace

// libstdc++'s std::expint, through E1(u) = -Ei(-u), errs by about 1/u for u
// from 100 on (1 % at u = 100), hence the two classic expansions here.
double ExponentialIntegral(double u) {
  return u <= 1.0 ? SmallArgumentSeries(u) : LargeArgumentFraction(u);
}

}  // namespace drawdown
