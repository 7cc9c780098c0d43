// The value at every node and evaluation time: the regional base value plus
// the drawdown of every well, by the Cooper-Jacob line or the Theis solution
// (model.wellFunction), with the unconfined correction that
// model.unconfinedCorrection names.
#pragma once

namespace drawdown {

// Fills drawdownTable[n][t] and wellSumTable[n][t] for n = 1..nodeCount,
// t = 1..timeCount, and cooperJacobRange[t] (all zero with the Theis well
// function). Fails with 200 on a T or S of 0 or a node on a well, 207 on a
// time of 0 or below, 205 on an overflow, and kDewatered where the forward
// correction finds the aquifer dewatered.
void ComputeDrawdownField();

}  // namespace drawdown
