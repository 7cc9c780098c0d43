#include "screens/contour_tracer.h"

#include "plot/world_drawing.h"

namespace drawdown {
namespace {

// The point of `level` on the edge from its lower-valued end (vFrom, cFrom)
// to its higher-valued end (vTo, cTo), one coordinate at a time. The
// quotient comes first and the lower end's coordinate is added last, so the
// two triangles that share an edge find exactly the same crossing point.
Real EdgeCrossing(Real level, Real vFrom, Real vTo, Real cFrom, Real cTo) {
  return (level - vFrom) * ((cTo - cFrom) / (vTo - vFrom)) + cFrom;
}

}  // namespace

void ContourTriangle(Real vA, Real vB, Real vC, Real xA, Real xB, Real xC, Real yA, Real yB,
                     Real yC, Integer levelCount, const LevelList& levels) {
  // Strict tests only: among equal values the later corner of A, B, C comes
  // first, which fixes the direction the segments are stroked in.
  if (vA > vB) {
    if (vA > vC) {
      if (vB > vC) {
        ContourSortedTriangle(vA, vB, vC, xA, xB, xC, yA, yB, yC, levelCount, levels);
      } else {
        ContourSortedTriangle(vA, vC, vB, xA, xC, xB, yA, yC, yB, levelCount, levels);
      }
    } else {
      ContourSortedTriangle(vC, vA, vB, xC, xA, xB, yC, yA, yB, levelCount, levels);
    }
  } else if (vB > vC) {
    if (vA > vC) {
      ContourSortedTriangle(vB, vA, vC, xB, xA, xC, yB, yA, yC, levelCount, levels);
    } else {
      ContourSortedTriangle(vB, vC, vA, xB, xC, xA, yB, yC, yA, levelCount, levels);
    }
  } else {
    ContourSortedTriangle(vC, vB, vA, xC, xB, xA, yC, yB, yA, levelCount, levels);
  }
}

void ContourSortedTriangle(Real vHigh, Real vMid, Real vLow, Real xHigh, Real xMid, Real xLow,
                           Real yHigh, Real yMid, Real yLow, Integer levelCount,
                           const LevelList& levels) {
  for (int k = 1; k <= levelCount; ++k) {
    const Real level = levels[k];
    // Strict bounds: they also keep every divisor below away from zero.
    if (level <= vLow || level >= vHigh) continue;
    // P on the long edge, low to high.
    const Real xP = EdgeCrossing(level, vLow, vHigh, xLow, xHigh);
    const Real yP = EdgeCrossing(level, vLow, vHigh, yLow, yHigh);
    // Q on the short edge the level crosses: low to middle below the middle
    // value, middle to high from it on.
    Real xQ;
    Real yQ;
    if (level < vMid) {
      xQ = EdgeCrossing(level, vLow, vMid, xLow, xMid);
      yQ = EdgeCrossing(level, vLow, vMid, yLow, yMid);
    } else {
      xQ = EdgeCrossing(level, vMid, vHigh, xMid, xHigh);
      yQ = EdgeCrossing(level, vMid, vHigh, yMid, yHigh);
    }
    MoveToWorld(xP, yP);
    LineToWorld(xQ, yQ);
  }
}

}  // namespace drawdown
