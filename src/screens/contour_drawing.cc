#include "screens/contour_drawing.h"

#include "plot/world_drawing.h"

namespace drawdown {

void ContourDrawing::Segment(int, WorldPoint p, WorldPoint q) {
  MoveToWorld(frame_, p.x, p.y);
  LineToWorld(frame_, q.x, q.y);
}

}  // namespace drawdown
