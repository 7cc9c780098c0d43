// The contour segments inside one triangle whose corner values are taken as
// linear inside it, as world segments; no drawing.
#pragma once

#include "model/model.h"
#include "model/real.h"

namespace drawdown {

// One triangle corner: the field's value there and its world position.
struct Corner {
  Real value;
  Real x;
  Real y;
};

struct WorldPoint {
  Real x;
  Real y;
};

// Receives the tracer's segments.
class SegmentSink {
 public:
  virtual ~SegmentSink() = default;
  // One segment of level levels[levelIndex] (1-based) from P (on the long
  // edge) to Q.
  virtual void Segment(int levelIndex, WorldPoint p, WorldPoint q) = 0;
};

// The segments of every level among levels[1..levelCount] that lies strictly
// between the lowest and the highest corner value, in level order. Among
// equal values the later corner of A, B, C counts as the higher, which fixes
// the direction of each segment. Fails only when an interpolation overflows
// (failure 205 at the current site).
void TraceTriangle(const Corner& a, const Corner& b, const Corner& c, Integer levelCount,
                   const LevelList& levels, SegmentSink& sink);

}  // namespace drawdown
