// The grid's numbers checked before anything is built from them.
#pragma once

#include "model/problem.h"

namespace drawdown {

// Rejects, with failure 201, a grid whose numbers would let a later phase
// index outside the node list or loop forever (a rowCount below 1, a node
// count that is not a multiple of rowCount, more node columns than nodes
// allow), and an outline entry that is not a node. A problem without nodes
// passes.
void CheckGrid(const Problem& problem);

}  // namespace drawdown
