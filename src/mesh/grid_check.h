// The grid's numbers checked before anything is built from them.
#pragma once

namespace drawdown {

// Rejects, with failure 201, a grid whose numbers would let a later phase
// index outside the store or loop forever (a rowCount below 1, a nodeCount
// that is not a multiple of rowCount, more node columns than nodes allow),
// and an outline entry outside 1..nodeCount. A problem without nodes passes.
void CheckGrid();

}  // namespace drawdown
