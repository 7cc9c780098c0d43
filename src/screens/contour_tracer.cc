#include "screens/contour_tracer.h"

#include "plot/world_drawing.h"

namespace drawdown {

void SegmentDrawing::Segment(int, WorldPoint p, WorldPoint q) {
  MoveToWorld(p.x, p.y);
  LineToWorld(q.x, q.y);
}

void ContourTriangle(const Corner& a, const Corner& b, const Corner& c, Integer levelCount,
                     const LevelList& levels) {
  SegmentDrawing drawing;
  TraceTriangle(a, b, c, levelCount, levels, drawing);
}

}  // namespace drawdown
