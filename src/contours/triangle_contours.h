// The contour segments inside one triangle whose corner values are taken as
// linear inside it, as world segments; no drawing.
#pragma once

#include "model/list.h"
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

// The coordinate where `level` crosses an edge from its lower-valued end
// (value vFrom, coordinate cFrom) to its higher-valued end (vTo, cTo), for
// vFrom < level < vTo; one coordinate at a time. The quotient comes first
// and the lower end's coordinate is added last, so the two triangles that
// share an edge, and whatever else follows the contours, find exactly the
// same crossing. Fails only on an overflow (failure 205 at the current site).
Real EdgeCrossing(Real level, Real vFrom, Real vTo, Real cFrom, Real cTo);

// The segments of every level in `levels` that lies strictly between the
// lowest and the highest corner value, in level order. Among equal values
// the later corner of A, B, C counts as the higher, which fixes the
// direction of each segment. Fails only when an interpolation overflows
// (failure 205 at the current site).
void TraceTriangle(const Corner& a, const Corner& b, const Corner& c, const List<Real>& levels,
                   SegmentSink& sink);

}  // namespace drawdown
