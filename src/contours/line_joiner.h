// Joins straight segments into polylines where their ends coincide exactly,
// so that the contour pieces of neighbouring triangles become lines: the
// lines of the data files and the lines the report labels.
#pragma once

#include <span>
#include <vector>

#include "contours/position.h"

namespace drawdown {

struct LineSegment {
  Position from;
  Position to;
};

using Polyline = std::vector<Position>;

// The segments joined into polylines: each segment is two consecutive
// positions of exactly one polyline, either way round, and the polylines hold
// nothing else. The rules:
// - Ends meet when their coordinates compare equal, with no tolerance (so
//   -0.0 meets 0.0): neighbouring triangles compute their shared crossing
//   points identically.
// - A segment equal to an earlier one, either way round, is dropped, so no
//   polyline repeats a segment.
// - Open lines come first: going through the segments in order, a line
//   starts at every end where an odd number of unused segments meet (a loose
//   end or a branch), so it ends at another such end. Then each segment left
//   over starts a closed line at its first end, which ends on that position.
// - At every position a line takes the unused segment given first there.
// - A segment from a position to itself is a closed line of two positions.
// The result depends only on the segments and their order.
std::vector<Polyline> JoinSegments(std::span<const LineSegment> segments);

}  // namespace drawdown
