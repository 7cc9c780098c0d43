#include "mesh/mesh_topology.h"

namespace drawdown {

// A single node row or column has no cell, so no triangle.
Mesh::Mesh(int nodeCount, int rowCount, int cellColumnCount)
    : nodes_(nodeCount > 0 ? nodeCount : 0),
      rows_(rowCount),
      cellColumns_(nodeCount > 0 && rowCount > 1 ? cellColumnCount : 0),
      triangles_(2 * (rows_ - 1) * cellColumns_) {}

Triangle Mesh::triangle(int k) const {
  const int cell = (k - 1) / 2;
  const int column = cell / (rows_ - 1);
  const int n = column * rows_ + cell % (rows_ - 1) + 1;
  return (k - 1) % 2 == 0 ? LowerTriangle(n) : UpperTriangle(n);
}

Mesh BuildMesh(const Problem& problem) {
  if (problem.nodes.count() < 1) return Mesh();
  return Mesh(problem.nodes.count(), problem.grid.rowCount, problem.grid.cellColumnCount);
}

}  // namespace drawdown
