#include "drawdown/drawdown_field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "drawdown/exponential_integral.h"
#include "model/failure.h"
#include "model/model.h"
#include "model/site.h"

namespace drawdown {
namespace {

// Pi as the Cooper-Jacob field has always used it; its results depend on it.
constexpr double kPi = 3.14;

// u = 0.5625 / q for the Cooper-Jacob q = 2.25 T t / (r^2 S), so the limits on
// u read as limits on q: u > 0.05 is q < 11.25, u >= 0.5625 is q <= 1.
constexpr double kUPerInverseQ = 0.5625;
constexpr double kQAtFiveHundredths = 11.25;

// 1 / ((4 x pi) x T), grouped so.
Real RateCoefficient(double pi) {
  const Real denominator = (Real(4.0) * Real(pi)) * model.transmissivity;
  if (denominator == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the transmissivity is 0");
  }
  return Real(1.0) / denominator;
}

// (factor x T) / S, grouped so.
Real TimeCoefficient(double factor) {
  const Real numerator = Real(factor) * model.transmissivity;
  if (model.storativity == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the storativity is 0");
  }
  return numerator / model.storativity;
}

// timeCoefficient x time is not positive, so `operation` has no value: say
// which input made it so.
[[noreturn]] void FailNotPositive(const char* operation, Real timeCoefficient, Real time) {
  std::string reason = operation;
  if (time <= Real(0.0)) {
    reason += ", the time is not positive";
  } else if (timeCoefficient < Real(0.0)) {
    reason += ", the transmissivity and the storativity have opposite signs";
  }
  FailArithmetic(kInvalidOperation, reason.c_str());
}

// Inline: with two callers GCC keeps it out of line, which costs the
// Cooper-Jacob field about a tenth of its time.
inline Real SquaredDistance(int node, int well) {
  const Real dx = model.nodeX[node] - model.wellX[well];
  const Real dy = model.nodeY[node] - model.wellY[well];
  return (dx * dx) + (dy * dy);
}

// Where the Cooper-Jacob terms of one time lie, gathered as the field goes;
// branch-free, as it runs for every term.
struct RangeTally {
  double smallestQ = std::numeric_limits<double>::infinity();
  int aboveFiveHundredths = 0;
  int notPositive = 0;

  void Add(Real q) {
    smallestQ = std::min(smallestQ, q.value());
    aboveFiveHundredths += static_cast<int>(q.value() < kQAtFiveHundredths);
    notPositive += static_cast<int>(q.value() <= 1.0);
  }
  CooperJacobRange Range() const {
    return CooperJacobRange{
        .largestU = std::isinf(smallestQ) ? 0.0 : kUPerInverseQ / smallestQ,
        .pairsAboveFiveHundredths = static_cast<Integer>(aboveFiveHundredths),
        .pairsNotPositive = static_cast<Integer>(notPositive),
    };
  }
};

// Cooper-Jacob drawdown of well `well` at node `node` and time `time`:
// (rateCoefficient x Q) x ln q with q = (timeCoefficient x time) / r^2.
Real CooperJacobTerm(const FieldCoefficients& c, int time, int node, int well, RangeTally& tally) {
  const Real squaredDistance = SquaredDistance(node, well);
  // The product comes before the division, so its overflow is found first.
  const Real product = c.time * model.times[time];
  if (squaredDistance == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the node lies on the well");
  }
  const Real q = product / squaredDistance;
  if (!(q > Real(0.0))) {
    FailNotPositive("logarithm of a value that is not positive", c.time, model.times[time]);
  }
  tally.Add(q);
  return (c.rate * model.wellRate[well]) * Ln(q);
}

// Theis drawdown of well `well` at node `node` and time `time`:
// (rateCoefficient x Q) x W(u) with u = r^2 / (timeCoefficient x time).
Real TheisTerm(const FieldCoefficients& c, int time, int node, int well) {
  const Real squaredDistance = SquaredDistance(node, well);
  const Real product = c.time * model.times[time];
  if (squaredDistance == Real(0.0)) {
    FailArithmetic(kDivisionByZero,
                   "the node lies on the well, where the drawdown has no finite value");
  }
  if (!(product > Real(0.0))) {
    FailNotPositive("the well function of a u that is not positive", c.time, model.times[time]);
  }
  const Real u = squaredDistance / product;
  // W(u) grows without bound as u reaches 0, as ln q does as q overflows.
  if (u == Real(0.0)) FailArithmetic(kOverflow, "overflow, the node is too close to the well");
  return (c.rate * model.wellRate[well]) * Real(ExponentialIntegral(u.value()));
}

[[noreturn]] void FailDewatering(Real confinedDrawdown) {
  char reason[160];
  std::snprintf(reason, sizeof reason,
                "the wells would dewater the aquifer: the confined drawdown %g exceeds half the "
                "saturated thickness 1/factor = %g",
                confinedDrawdown.value(), 1.0 / model.inverseThickness.value());
  FailArithmetic(kDewatered, reason);
}

// The drawdown s_u of an unconfined aquifer whose confined drawdown is s, the
// inverse of Jacob's correction, as 2 s / (1 + sqrt(1 - 2 v s)): the same as
// (1 - sqrt(1 - 2 v s)) / v without its cancellation, and s itself at v = 0.
Real ForwardCorrection(Real confinedDrawdown) {
  const Real radicand = Real(1.0) - (Real(2.0) * model.inverseThickness) * confinedDrawdown;
  if (radicand < Real(0.0)) FailDewatering(confinedDrawdown);
  return (Real(2.0) * confinedDrawdown) / (Real(1.0) + Real(std::sqrt(radicand.value())));
}

// The values of one time, gathered before they go to the tables: the times
// are computed at once, and the tables hold every time of a node side by
// side, so writing them node by node would make the threads contend.
struct TimeColumn {
  List<Real, kMaxNodes> drawdown;
  List<Real, kMaxNodes> wellSum;
};

void StoreColumn(const TimeColumn& column, int time) {
  for (int n = 1; n <= model.nodeCount; ++n) {
    model.drawdownTable[n][time] = column.drawdown[n];
    model.wellSumTable[n][time] = column.wellSum[n];
  }
}

// Every node of time `time` with the well function `kFunction`, chosen at
// compile time so the Cooper-Jacob loop stays as lean as it always was.
template <WellFunction kFunction>
void ComputeTime(const FieldCoefficients& coefficients, int time) {
  const bool unconfined = model.aquiferType == 1;
  const bool jacob = unconfined && model.unconfinedCorrection == UnconfinedCorrection::kJacob;
  const bool forward = unconfined && model.unconfinedCorrection == UnconfinedCorrection::kForward;
  RangeTally tally;
  TimeColumn column;
  for (int n = 1; n <= model.nodeCount; ++n) {
    site.node = n;
    site.well = 0;
    const Real base = model.regionalGradient * model.nodeX[n];
    // The wells are summed apart and added to the base value last.
    Real wellSum = 0.0;
    for (int w = 1; w <= model.wellCount; ++w) {
      site.well = w;
      Real wellTerm;
      if constexpr (kFunction == WellFunction::kTheis) {
        wellTerm = TheisTerm(coefficients, time, n, w);
      } else {
        wellTerm = CooperJacobTerm(coefficients, time, n, w, tally);
      }
      // Jacob's correction s - (s^2 / 2) v of each term.
      if (jacob) wellTerm = wellTerm - ((wellTerm * wellTerm) / Real(2.0)) * model.inverseThickness;
      wellSum = wellSum + wellTerm;
    }
    site.well = 0;
    if (forward) wellSum = ForwardCorrection(wellSum);
    column.wellSum[n] = wellSum;
    column.drawdown[n] = base + wellSum;
  }
  StoreColumn(column, time);
  model.cooperJacobRange[time] = tally.Range();
}

}  // namespace

FieldCoefficients PrepareDrawdownField() {
  EnterPhase(Phase::kDrawdown);
  const bool theis = model.wellFunction == WellFunction::kTheis;
  // Both coefficients come first, so a T or S of 0 fails even with nothing to compute.
  const Real rateCoefficient = RateCoefficient(theis ? std::numbers::pi : kPi);
  const Real timeCoefficient = TimeCoefficient(theis ? 4.0 : 2.25);
  return FieldCoefficients{.rate = rateCoefficient, .time = timeCoefficient, .theis = theis};
}

void ComputeDrawdownTime(const FieldCoefficients& coefficients, int t) {
  EnterPhase(Phase::kDrawdown);
  site.time = t;
  if (coefficients.theis) {
    ComputeTime<WellFunction::kTheis>(coefficients, t);
  } else {
    ComputeTime<WellFunction::kCooperJacob>(coefficients, t);
  }
}

void ComputeDrawdownField() {
  const FieldCoefficients coefficients = PrepareDrawdownField();
  for (int t = 1; t <= model.timeCount; ++t) ComputeDrawdownTime(coefficients, t);
}

}  // namespace drawdown
