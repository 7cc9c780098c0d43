// The contour segments of triangles, drawn in an open plot frame.
#pragma once

#include "contours/triangle_contours.h"
#include "plot/plot_frame.h"

namespace drawdown {

// Strokes every segment it receives from P to Q in `frame`: MoveToWorld(P),
// then LineToWorld(Q). Fails as the world mapping does. The frame must
// outlive the drawing.
class ContourDrawing final : public SegmentSink {
 public:
  explicit ContourDrawing(const PlotFrame& frame) : frame_(frame) {}

  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override;

 private:
  const PlotFrame& frame_;
};

}  // namespace drawdown
