// The contour segments of triangles, drawn in the open plot frame.
#pragma once

#include "contours/triangle_contours.h"

namespace drawdown {

// Strokes every segment it receives from P to Q: MoveToWorld(P), then
// LineToWorld(Q). Needs the frame open; fails as the world mapping does.
class ContourDrawing final : public SegmentSink {
 public:
  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override;
};

}  // namespace drawdown
