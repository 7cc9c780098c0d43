#include "screens/mesh_screen.h"

#include "model/model.h"
#include "model/site.h"
#include "plot/labels.h"
#include "plot/plot_frame.h"
#include "plot/world_drawing.h"
#include "screens/well_marks.h"

namespace drawdown {
namespace {

// One stroke from node n, its own move made whether or not the stroke is
// drawn: only a flag of exactly 0 lets it through. The grid check keeps
// every neighbour a flag leaves open inside the nodes; the node test only
// keeps a store that skipped the check from being read outside its lists.
void StrokeFrom(int n, Integer flag, int neighbour) {
  MoveToWorld(model.nodeX[n], model.nodeY[n]);
  if (flag == 0 && IsNode(neighbour)) {
    LineToWorld(model.nodeX[neighbour], model.nodeY[neighbour]);
  }
}

// Every segment between neighbours is stroked twice, once from each end;
// the diagonals of the triangles are not drawn.
void DrawGrid() {
  const int rowCount = model.rowCount;
  for (int n = 1; n <= model.nodeCount; ++n) {
    site.node = n;
    StrokeFrom(n, model.inLastRow[n], n + 1);
    StrokeFrom(n, model.inFirstRow[n], n - 1);
    StrokeFrom(n, model.inLastColumn[n], n + rowCount);
    StrokeFrom(n, model.inFirstColumn[n], n - rowCount);
  }
  site.node = 0;
}

}  // namespace

void DrawMeshScreen() {
  EnterPhase(Phase::kMeshScreen);
  // The frame takes the x triple first, unlike the data file's order.
  OpenPlotFrame(model.xMin, model.xMax, model.xStep, model.yMin, model.yMax, model.yStep);
  OutXCaption("x in m");
  OutYCaption("y in m");
  // Marks before the grid, so the grid strokes pass over them.
  DrawWellMarks();
  DrawGrid();
}

}  // namespace drawdown
