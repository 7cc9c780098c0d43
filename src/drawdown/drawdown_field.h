// The value at every node and evaluation time: the regional base value plus
// the drawdown of every well, by the Cooper-Jacob line or the Theis solution
// (model.wellFunction), with the unconfined correction that
// model.unconfinedCorrection names.
#pragma once

#include "model/real.h"

namespace drawdown {

// Fills drawdownTable[n][t] and wellSumTable[n][t] for n = 1..nodeCount,
// t = 1..timeCount, and cooperJacobRange[t] (all zero with the Theis well
// function). Fails, naming the time, node and well at work: 200 for a
// transmissivity or storativity of 0 (even without nodes) and for a node on
// a well; 207 for a time that is not positive or a transmissivity and
// storativity of opposite signs; 205 when a value overflows; kDewatered where
// the forward correction finds the aquifer dewatered.
void ComputeDrawdownField();

// The same in two steps, so that the times can be computed at once, each on
// a thread of its own. What every time uses, checked first (failure 200 for
// a transmissivity or storativity of 0):
struct FieldCoefficients {
  Real rate;  // 1 / ((4 x pi) x T)
  Real time;  // (factor x T) / S
  bool theis = false;
};
FieldCoefficients PrepareDrawdownField();
// Time t (1..timeCount) of the field: its column of both tables and its
// cooperJacobRange entry, nothing else. Fails as ComputeDrawdownField does.
void ComputeDrawdownTime(const FieldCoefficients& coefficients, int t);

}  // namespace drawdown
