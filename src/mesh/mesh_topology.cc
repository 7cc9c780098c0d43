#include "mesh/mesh_topology.h"

#include "model/model.h"

namespace drawdown {
namespace {

Triangle Shifted(const Triangle& triangle, int shift) {
  return Triangle{
      .corner1 = static_cast<Integer>(triangle.corner1 + shift),
      .corner2 = static_cast<Integer>(triangle.corner2 + shift),
      .corner3 = static_cast<Integer>(triangle.corner3 + shift),
  };
}

void ClearEdgeFlags() {
  for (int n = 1; n <= model.nodeCount; ++n) {
    model.inLastRow[n] = 0;
    model.inFirstRow[n] = 0;
    model.inLastColumn[n] = 0;
    model.inFirstColumn[n] = 0;
  }
}

// The row walks step by rowCount and land on their last node exactly because
// nodeCount is a multiple of rowCount (the grid check sees to that).
void MarkEdgeFlags() {
  const int rows = model.rowCount;
  const int lastColumnStart = model.nodeCount - rows + 1;
  ClearEdgeFlags();
  for (int n = 1; n <= rows; ++n) model.inFirstColumn[n] = 1;
  for (int n = 1; n <= lastColumnStart; n += rows) model.inFirstRow[n] = 1;
  for (int n = lastColumnStart; n <= model.nodeCount; ++n) model.inLastColumn[n] = 1;
  for (int n = rows; n <= model.nodeCount; n += rows) model.inLastRow[n] = 1;
}

// The first strip grows by increments from its first cell, not from the cell
// formula; for rowCount 1 its two seed triangles are written but not counted.
// A single node column has no strip at all: its 2 (rowCount - 1) triangles
// would not be counted and could run past the end of the list.
void BuildFirstStrip() {
  const int rows = model.rowCount;
  model.triangles[1] = Triangle{1, static_cast<Integer>(rows + 2), static_cast<Integer>(rows + 1)};
  model.triangles[2] = Triangle{1, 2, static_cast<Integer>(rows + 2)};
  for (int t = 3; t <= 2 * (rows - 1); ++t) model.triangles[t] = Shifted(model.triangles[t - 2], 1);
}

// Strip s is the first strip moved s node columns to the right.
void BuildFurtherStrips() {
  const int rows = model.rowCount;
  const int perStrip = 2 * (rows - 1);
  for (int s = 1; s <= model.cellColumnCount - 1; ++s) {
    for (int t = 1; t <= perStrip; ++t) {
      model.triangles[perStrip * s + t] = Shifted(model.triangles[t], s * rows);
    }
  }
}

}  // namespace

void BuildMeshTopology() {
  if (model.nodeCount < 1) {
    model.triangleCount = 0;
    return;
  }
  model.triangleCount = static_cast<Integer>(((model.rowCount - 1) * model.cellColumnCount) * 2);
  MarkEdgeFlags();
  if (model.cellColumnCount < 1) return;
  BuildFirstStrip();
  BuildFurtherStrips();
}

}  // namespace drawdown
