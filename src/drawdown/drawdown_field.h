// The value at every node and evaluation time: the regional base value plus
// the Cooper-Jacob drawdown of every well, with the unconfined correction.
#pragma once

namespace drawdown {

// Fills drawdownTable[n][t] and wellSumTable[n][t] for n = 1..nodeCount,
// t = 1..timeCount.
void ComputeDrawdownField();

}  // namespace drawdown
