// The contour lines of the maps as whole lines: the tracer's segments of
// each time and level, joined where their ends coincide.
#pragma once

#include <vector>

#include "contours/line_joiner.h"
#include "contours/map_contours.h"
#include "contours/time_maps.h"
#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"

namespace drawdown {

struct ContourLine {
  int timeIndex;   // 1..problem.times.count()
  int levelIndex;  // into problem.levels
  Polyline line;
};

// The lines of every evaluation time of `field`, ContourMap's from
// `source`, in order of time, then of level as listed (a level listed again
// adds nothing: the map draws the same lines twice), then as joined. site.time
// and site.triangle say where a failure of ContourMap happened.
std::vector<ContourLine> MapContourLines(const Problem& problem, const Mesh& mesh,
                                         const Field& field, ContourSource source);
// The same from the run's `maps` of `problem`, one output's asks of them.
std::vector<ContourLine> MapContourLines(const Problem& problem, TimeMaps& maps,
                                         ContourSource source);

// The lines of `map`, ContourMap's of time t, moved onto the end of `lines`
// in the order above.
void AddContourLines(const Problem& problem, int t, MapContours& map,
                     std::vector<ContourLine>& lines);

}  // namespace drawdown
