#include "screens/outline_drawing.h"

#include "model/site.h"
#include "plot/world_drawing.h"

namespace drawdown {

// The grid check keeps every outline entry inside the nodes; the node test
// only keeps a problem that skipped the check from being read outside its
// lists.
void DrawOutline(const PlotFrame& frame, const Problem& problem) {
  const List<int>& outline = problem.outline;
  const NodeList& nodes = problem.nodes;
  const int count = outline.count();
  for (int i = 1; i <= count; ++i) {
    const int from = outline[i];
    const int to = outline[i == count ? 1 : i + 1];
    site.node = from;
    if (!nodes.Holds(from) || !nodes.Holds(to)) continue;
    MoveToWorld(frame, nodes[from].x, nodes[from].y);
    LineToWorld(frame, nodes[to].x, nodes[to].y);
  }
  site.node = 0;
}

}  // namespace drawdown
