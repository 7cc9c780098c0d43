// The triangle list and the per-node edge flags, derived from the grid
// numbering alone (nodeCount, cellColumnCount, rowCount).
#pragma once

namespace drawdown {

// Fills triangleCount, triangles and the four edge flags; cannot fail.
// Requires the grid check (grid_check.h) to have passed: on other numbers
// it would write outside the store's lists.
void BuildMeshTopology();

}  // namespace drawdown
