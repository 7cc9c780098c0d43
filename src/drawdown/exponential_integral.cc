#include "drawdown/exponential_integral.h"

#include <array>
#include <cmath>
#include <limits>

namespace drawdown {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kEulerGamma = 0.57721566490153286061;
constexpr int kMaxSeriesTerms = 64;  // u <= 1 needs 18

// 1 / k, so the series multiplies where it would divide twice a term.
constexpr std::array<double, kMaxSeriesTerms> kReciprocals = [] {
  std::array<double, kMaxSeriesTerms> reciprocals{};
  for (int k = 1; k < kMaxSeriesTerms; ++k) reciprocals[static_cast<std::size_t>(k)] = 1.0 / k;
  return reciprocals;
}();

// -gamma - ln u - sum (-u)^k / (k k!): alternating, but for u <= 1 no term
// exceeds 1 while the value stays above 0.2, so the cancellation costs at
// most a few units in the last place.
double SmallArgumentSeries(double u) {
  double power = 1.0;  // (-u)^k / k!
  double sum = 0.0;
  for (std::size_t k = 1; k < kMaxSeriesTerms; ++k) {
    power *= -u * kReciprocals[k];
    const double term = power * kReciprocals[k];
    sum += term;
    if (std::fabs(term) <= std::fabs(sum) * kEpsilon) break;
  }
  return -kEulerGamma - std::log(u) - sum;
}

// e^-u / f with f = (u + 1) - 1^2 / ((u + 3) - 2^2 / ((u + 5) - ...)),
// evaluated from the front by Steed's method, one division a step. For u > 1
// every partial denominator stays positive and it converges in under a
// hundred steps (the most near u = 1); the loop's bound is only a guard.
double LargeArgumentFraction(double u) {
  double b = u + 3.0;
  double d = 1.0 / b;
  double step = -d;  // f_1 - f_0 = a_1 / b_1 with a_1 = -1
  double f = (u + 1.0) + step;
  for (int n = 2; n < 1000; ++n) {
    b += 2.0;
    const double a = -static_cast<double>(n) * static_cast<double>(n);
    d = 1.0 / (b + a * d);
    step *= b * d - 1.0;
    f += step;
    if (std::fabs(step) <= std::fabs(f) * kEpsilon) break;
  }
  return std::exp(-u) / f;
}

}  // namespace

// libstdc++'s std::expint, through E1(u) = -Ei(-u), errs by about 1/u for u
// from 100 on (1 % at u = 100), hence the two classic expansions here.
double ExponentialIntegral(double u) {
  return u <= 1.0 ? SmallArgumentSeries(u) : LargeArgumentFraction(u);
}

}  // namespace drawdown
