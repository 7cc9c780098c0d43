// Joins straight segments into polylines where their ends coincide exactly,
// so that the contour pieces of neighbouring triangles become lines.
#pragma once

#include <span>
#include <vector>

#include "export/geojson.h"

namespace drawdown {

struct LineSegment {
  Position from;
  Position to;
};

using Polyline = std::vector<Position>;

// Every segment appears as two consecutive positions of exactly one
// polyline (either way round); a segment equal to an earlier one is dropped,
// so no polyline repeats a segment. Lines start at a loose end where there
// is one; a closed line ends on the position it starts with. Ends are equal
// when their coordinates compare equal, with no tolerance: neighbouring
// triangles compute their shared crossing points identically. The result
// depends only on the segments and their order.
std::vector<Polyline> JoinSegments(std::span<const LineSegment> segments);

}  // namespace drawdown
