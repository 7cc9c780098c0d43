#include "mesh/mesh_topology.h"

namespace drawdown {
namespace {

Triangle Shifted(const Triangle& triangle, int shift) {
  return Triangle{
      .corner1 = triangle.corner1 + shift,
      .corner2 = triangle.corner2 + shift,
      .corner3 = triangle.corner3 + shift,
  };
}

// The row walks step by rowCount and land on their last node exactly because
// the node count is a multiple of rowCount (the grid check sees to that).
void MarkEdgeFlags(int nodes, int rows, Mesh& mesh) {
  const int lastColumnStart = nodes - rows + 1;
  mesh.inLastRow = List<Integer>(nodes);
  mesh.inFirstRow = List<Integer>(nodes);
  mesh.inLastColumn = List<Integer>(nodes);
  mesh.inFirstColumn = List<Integer>(nodes);
  for (int n = 1; n <= rows; ++n) mesh.inFirstColumn[n] = 1;
  for (int n = 1; n <= lastColumnStart; n += rows) mesh.inFirstRow[n] = 1;
  for (int n = lastColumnStart; n <= nodes; ++n) mesh.inLastColumn[n] = 1;
  for (int n = rows; n <= nodes; n += rows) mesh.inLastRow[n] = 1;
}

// The first strip grows by increments from its first cell, not from the cell
// formula. Called only when there are triangles: rowCount of 2 or more and at
// least one column of cells, so the list holds the strip's two seeds.
void BuildFirstStrip(int rows, List<Triangle>& triangles) {
  triangles[1] = Triangle{1, rows + 2, rows + 1};
  triangles[2] = Triangle{1, 2, rows + 2};
  for (int t = 3; t <= 2 * (rows - 1); ++t) triangles[t] = Shifted(triangles[t - 2], 1);
}

// Strip s is the first strip moved s node columns to the right.
void BuildFurtherStrips(int rows, int cellColumns, List<Triangle>& triangles) {
  const int perStrip = 2 * (rows - 1);
  for (int s = 1; s <= cellColumns - 1; ++s) {
    for (int t = 1; t <= perStrip; ++t) {
      triangles[perStrip * s + t] = Shifted(triangles[t], s * rows);
    }
  }
}

}  // namespace

Mesh BuildMesh(const Problem& problem) {
  Mesh mesh;
  const int nodes = problem.nodes.count();
  const int rows = problem.grid.rowCount;
  const int cellColumns = problem.grid.cellColumnCount;
  if (nodes < 1) return mesh;
  MarkEdgeFlags(nodes, rows, mesh);
  // A single node row or column has no cell, so no triangle.
  const int triangleCount = 2 * (rows - 1) * cellColumns;
  if (triangleCount < 1) return mesh;
  mesh.triangles = List<Triangle>(triangleCount);
  BuildFirstStrip(rows, mesh.triangles);
  BuildFurtherStrips(rows, cellColumns, mesh.triangles);
  return mesh;
}

}  // namespace drawdown
