// The triangle list and the per-node edge flags, derived from the grid
// numbering alone (the node count, cellColumnCount and rowCount).
#pragma once

#include "model/list.h"
#include "model/problem.h"
#include "model/real.h"

namespace drawdown {

struct Triangle {
  int corner1 = 0;
  int corner2 = 0;
  int corner3 = 0;
};

struct Mesh {
  List<Triangle> triangles;
  // By node, 1 where the node lies on that edge of the grid, 0 elsewhere.
  List<Integer> inLastRow, inFirstRow, inLastColumn, inFirstColumn;
};

// The mesh of `problem`'s grid; cannot fail. Requires the grid check
// (grid_check.h) to have passed: on other numbers the triangles would name
// nodes that do not exist.
Mesh BuildMesh(const Problem& problem);

}  // namespace drawdown
