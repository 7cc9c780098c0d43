#include "export/contour_lines.h"

#include <cstddef>
#include <utility>

#include "model/site.h"

namespace drawdown {

void AddContourLines(const Problem& problem, int t, MapContours& map,
                     std::vector<ContourLine>& lines) {
  for (int k = 1; k <= problem.levels.count(); ++k) {
    for (Polyline& line : map.lines[static_cast<std::size_t>(k - 1)]) {
      lines.push_back({.timeIndex = t, .levelIndex = k, .line = std::move(line)});
    }
  }
}

std::vector<ContourLine> MapContourLines(const Problem& problem, const Mesh& mesh,
                                         const Field& field, ContourSource source) {
  TimeMaps maps(problem, mesh, field, MapUses{});
  return MapContourLines(problem, maps, source);
}

std::vector<ContourLine> MapContourLines(const Problem& problem, TimeMaps& maps,
                                         ContourSource source) {
  std::vector<ContourLine> lines;
  for (int t = 1; t <= problem.times.count(); ++t) {
    site.time = t;
    MapContours map = maps.Map(t, source);
    AddContourLines(problem, t, map, lines);
  }
  site.time = 0;
  return lines;
}

}  // namespace drawdown
