#include "contours/triangle_contours.h"

namespace drawdown {

Real EdgeCrossing(Real level, Real vFrom, Real vTo, Real cFrom, Real cTo) {
  return (level - vFrom) * ((cTo - cFrom) / (vTo - vFrom)) + cFrom;
}

namespace {

// The point of `level` on the edge from `from` (the lower-valued end) to `to`.
WorldPoint EdgePoint(Real level, const Corner& from, const Corner& to) {
  return WorldPoint{EdgeCrossing(level, from.value, to.value, from.x, to.x),
                    EdgeCrossing(level, from.value, to.value, from.y, to.y)};
}

// Corners already in descending order of value (high >= mid >= low).
void TraceSortedTriangle(const Corner& high, const Corner& mid, const Corner& low,
                         const List<Real>& levels, SegmentSink& sink) {
  // The list's extent read once: the sink is called in between, so the
  // compiler would read it again at every level.
  const int count = levels.count();
  const Real* const listed = levels.data();
  for (int k = 1; k <= count; ++k) {
    const Real level = listed[k - 1];
    // Strict bounds: they also keep every divisor below away from zero.
    if (level <= low.value || level >= high.value) continue;
    const WorldPoint p = EdgePoint(level, low, high);
    // Q on the short edge the level crosses: low to middle below the middle
    // value, middle to high from it on.
    const WorldPoint q =
        level < mid.value ? EdgePoint(level, low, mid) : EdgePoint(level, mid, high);
    sink.Segment(k, p, q);
  }
}

}  // namespace

void TraceTriangle(const Corner& a, const Corner& b, const Corner& c, const List<Real>& levels,
                   SegmentSink& sink) {
  // Strict tests only: among equal values the later corner of A, B, C comes
  // first.
  if (a.value > b.value) {
    if (a.value > c.value) {
      if (b.value > c.value) {
        TraceSortedTriangle(a, b, c, levels, sink);
      } else {
        TraceSortedTriangle(a, c, b, levels, sink);
      }
    } else {
      TraceSortedTriangle(c, a, b, levels, sink);
    }
  } else if (b.value > c.value) {
    if (a.value > c.value) {
      TraceSortedTriangle(b, a, c, levels, sink);
    } else {
      TraceSortedTriangle(b, c, a, levels, sink);
    }
  } else {
    TraceSortedTriangle(c, b, a, levels, sink);
  }
}

}  // namespace drawdown
