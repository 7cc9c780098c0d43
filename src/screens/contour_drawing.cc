#include "screens/contour_tracer.h"

#include "plot/world_drawing.h"

namespace drawdown {

void ContourDrawing::Segment(int, WorldPoint p, WorldPoint q) {
  MoveToWorld(p.x, p.y);
  LineToWorld(q.x, q.y);
}

}  // namespace drawdown
