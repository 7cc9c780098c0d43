// The contour lines of the maps as whole lines: the tracer's segments of
// each time and level, joined where their ends coincide.
#pragma once

#include <vector>

#include "export/line_joiner.h"

namespace drawdown {

struct ContourLine {
  int timeIndex;   // 1..timeCount
  int levelIndex;  // into the store's levels, 1..levelCount
  Polyline line;
};

// The lines of every evaluation time, in order of time, then of level as
// listed (a level listed again adds nothing: the map draws the same segments
// twice), then as joined. Needs the field computed; site.time and
// site.triangle say where an overflow of the tracer (205) happened.
std::vector<ContourLine> TraceContourLines();

}  // namespace drawdown
