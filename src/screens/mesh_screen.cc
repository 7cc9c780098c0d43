#include "screens/mesh_screen.h"

#include <cctype>
#include <string>

#include "mesh/grid_lines.h"
#include "model/site.h"
#include "plot/frame_geometry.h"
#include "plot/labels.h"
#include "plot/plot_frame.h"
#include "plot/world_drawing.h"
#include "screens/outline_drawing.h"
#include "screens/well_marks.h"

namespace drawdown {
namespace {

// One stroke from node n, its own move made whether or not the stroke is
// drawn: only a flag of exactly 0 lets it through. The grid check keeps
// every neighbour a flag leaves open inside the nodes; the node test only
// keeps a problem that skipped the check from being read outside its lists.
void StrokeFrom(const PlotFrame& frame, const NodeList& nodes, int n, Integer flag, int neighbour) {
  MoveToWorld(frame, nodes[n].x, nodes[n].y);
  if (flag == 0 && nodes.Holds(neighbour)) {
    LineToWorld(frame, nodes[neighbour].x, nodes[neighbour].y);
  }
}

// Every segment between neighbours is stroked twice, once from each end;
// the diagonals of the triangles are not drawn.
void DrawGrid(const PlotFrame& frame, const Problem& problem, const Mesh& mesh) {
  const NodeList& nodes = problem.nodes;
  const int rowCount = problem.grid.rowCount;
  for (int n = 1; n <= nodes.count(); ++n) {
    site.node = n;
    StrokeFrom(frame, nodes, n, mesh.inLastRow(n), n + 1);
    StrokeFrom(frame, nodes, n, mesh.inFirstRow(n), n - 1);
    StrokeFrom(frame, nodes, n, mesh.inLastColumn(n), n + rowCount);
    StrokeFrom(frame, nodes, n, mesh.inFirstColumn(n), n - rowCount);
  }
  site.node = 0;
}

// Every n-th line of the grid, whole, and the outline: for a grid too dense
// to draw each cell's lines (GridLineStep). The node test, as above, only
// keeps a problem that skipped the grid check inside its lists.
void DrawThinnedGrid(const PlotFrame& frame, const Problem& problem, int step) {
  const NodeList& nodes = problem.nodes;
  const int rows = problem.grid.rowCount;
  const int columns = problem.grid.cellColumnCount + 1;
  const auto node = [rows](int i, int j) { return (i - 1) * rows + j; };
  const auto stroke = [&](int from, int to) {
    site.node = from;
    if (!nodes.Holds(from) || !nodes.Holds(to)) return;
    MoveToWorld(frame, nodes[from].x, nodes[from].y);
    LineToWorld(frame, nodes[to].x, nodes[to].y);
  };
  for (int i = 1; i <= columns; i += step) {
    for (int j = 1; j < rows; ++j) stroke(node(i, j), node(i, j + 1));
  }
  for (int j = 1; j <= rows; j += step) {
    for (int i = 1; i < columns; ++i) stroke(node(i, j), node(i + 1, j));
  }
  site.node = 0;
  DrawOutline(frame, problem);
}

// The screens' titles are in capitals.
std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void DrawMeshScreen(Surface& surface, const Problem& problem, const Mesh& mesh) {
  EnterPhase(Phase::kMeshScreen);
  const PlotWindow& window = problem.window;
  // The frame takes the x triple first, unlike the data file's order.
  const PlotFrame frame = OpenPlotFrame(surface, window.xMin, window.xMax, window.xStep,
                                        window.yMin, window.yMax, window.yStep);
  OutXCaption(frame, "x in m");
  OutYCaption(frame, "y in m");
  const int step = GridLineStep(problem.grid, frame::XScaleLength(frame.maxX),
                                frame::WorldScaleLength(frame.maxY));
  if (step > 1) OutTitle(frame, UpperCase(ThinnedLinesCaption(step)));
  // Marks before the grid, so the grid strokes pass over them.
  DrawWellMarks(frame, problem.wells);
  DrawPointMarks(frame, problem.points);
  if (step > 1) {
    DrawThinnedGrid(frame, problem, step);
  } else {
    DrawGrid(frame, problem, mesh);
  }
}

}  // namespace drawdown
