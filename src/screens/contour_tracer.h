// The contour segments of triangles, drawn in the open plot frame.
#pragma once

#include "contours/triangle_contours.h"
#include "model/model.h"
#include "model/real.h"

namespace drawdown {

// Strokes every segment it receives with MoveToWorld(P), LineToWorld(Q).
class SegmentDrawing final : public SegmentSink {
 public:
  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override;
};

// Draws the segments TraceTriangle finds for corners A, B, C. Needs the
// frame open; fails as TraceTriangle and the world mapping do.
void ContourTriangle(const Corner& a, const Corner& b, const Corner& c, Integer levelCount,
                     const LevelList& levels);

}  // namespace drawdown
