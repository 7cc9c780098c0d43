// The triangle list and the per-node edge flags, derived from the grid
// numbering alone (nodeCount, cellColumnCount, rowCount).
#pragma once

namespace drawdown {

// Rejects, with failure 201, a grid whose numbers would let a later phase
// index outside the store or loop forever (a rowCount below 1, a nodeCount
// that is not a multiple of rowCount, more node columns than nodes allow),
// and an outline entry outside 1..nodeCount. A problem without nodes passes.
void CheckGrid();

// Fills triangleCount, triangles and the four edge flags.
void BuildMeshTopology();

}  // namespace drawdown
