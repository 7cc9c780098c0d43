#include "drawdown/drawdown_field.h"

#include "model/failure.h"
#include "model/model.h"
#include "model/site.h"

namespace drawdown {
namespace {

// Pi as the program has always used it; the results depend on this value.
constexpr double kPi = 3.14;

// 1 / ((4 x pi) x T), grouped so.
Real RateCoefficient() {
  const Real denominator = (Real(4.0) * Real(kPi)) * model.transmissivity;
  if (denominator == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the transmissivity is 0");
  }
  return Real(1.0) / denominator;
}

// (2.25 x T) / S, grouped so.
Real TimeCoefficient() {
  const Real numerator = Real(2.25) * model.transmissivity;
  if (model.storativity == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the storativity is 0");
  }
  return numerator / model.storativity;
}

// q = (timeCoefficient x time) / r^2 is not positive: say which input made it so.
[[noreturn]] void FailLogarithm(Real timeCoefficient, Real time) {
  const char* reason = "logarithm of a value that is not positive";
  if (time <= Real(0.0)) {
    reason = "logarithm of a value that is not positive, the time is not positive";
  } else if (timeCoefficient < Real(0.0)) {
    reason =
        "logarithm of a value that is not positive, the transmissivity and the storativity have "
        "opposite signs";
  }
  FailArithmetic(kInvalidOperation, reason);
}

Real SquaredDistance(int node, int well) {
  const Real dx = model.nodeX[node] - model.wellX[well];
  const Real dy = model.nodeY[node] - model.wellY[well];
  return (dx * dx) + (dy * dy);
}

// Cooper-Jacob drawdown of well `well` at node `node` and time `time`, with
// Jacob's correction s - (s^2 / 2) v for an unconfined aquifer.
Real WellTerm(Real rateCoefficient, Real timeCoefficient, int time, int node, int well) {
  const Real squaredDistance = SquaredDistance(node, well);
  // The product comes before the division, so its overflow is found first.
  const Real product = timeCoefficient * model.times[time];
  if (squaredDistance == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the node lies on the well");
  }
  const Real q = product / squaredDistance;
  if (!(q > Real(0.0))) FailLogarithm(timeCoefficient, model.times[time]);
  Real wellTerm = (rateCoefficient * model.wellRate[well]) * Ln(q);
  if (model.aquiferType == 1) {
    wellTerm = wellTerm - ((wellTerm * wellTerm) / Real(2.0)) * model.inverseThickness;
  }
  return wellTerm;
}

}  // namespace

void ComputeDrawdownField() {
  EnterPhase(Phase::kDrawdown);
  // Both coefficients come first, so a T or S of 0 fails even with nothing to compute.
  const Real rateCoefficient = RateCoefficient();
  const Real timeCoefficient = TimeCoefficient();
  for (int t = 1; t <= model.timeCount; ++t) {
    site.time = t;
    for (int n = 1; n <= model.nodeCount; ++n) {
      site.node = n;
      site.well = 0;
      Real& element = model.drawdownTable[n][t];
      element = model.regionalGradient * model.nodeX[n];
      // The wells are summed apart and added to the base value last.
      Real wellSum = 0.0;
      for (int w = 1; w <= model.wellCount; ++w) {
        site.well = w;
        wellSum = wellSum + WellTerm(rateCoefficient, timeCoefficient, t, n, w);
      }
      site.well = 0;
      model.wellSumTable[n][t] = wellSum;
      element = element + wellSum;
    }
  }
}

}  // namespace drawdown
