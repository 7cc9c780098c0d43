#include "export/map_layers.h"

#include <vector>

#include "export/contour_lines.h"
#include "export/geojson.h"

namespace drawdown {
namespace {

FeatureCollection Collection(const Problem& problem, const LayerOptions& options) {
  return FeatureCollection(CollectionInfo{.programVersion = options.programVersion,
                                          .dataFileName = options.dataFileName,
                                          .title = problem.title,
                                          .crsUrn = options.crsUrn});
}

Position PositionOf(const Point& point) { return {point.x.value(), point.y.value()}; }

}  // namespace

std::string ContoursGeoJson(const Problem& problem, const Mesh& mesh, const Field& field,
                            const LayerOptions& options) {
  FeatureCollection contours = Collection(problem, options);
  int id = 0;
  for (const ContourLine& contour : TraceContourLines(problem, mesh, field)) {
    contours.AddLineString(
        contour.line,
        {{"ID", static_cast<double>(id++), Property::Kind::kInteger},
         {"time_index", static_cast<double>(contour.timeIndex), Property::Kind::kInteger},
         {"time", problem.times[contour.timeIndex].value(), Property::Kind::kReal},
         {"level", problem.levels[contour.levelIndex].value(), Property::Kind::kReal}});
  }
  return contours.Finish();
}

std::string WellsGeoJson(const Problem& problem, const LayerOptions& options) {
  FeatureCollection wells = Collection(problem, options);
  for (int w = 1; w <= problem.wells.count(); ++w) {
    const Well& well = problem.wells[w];
    wells.AddPoint({well.x.value(), well.y.value()},
                   {{"well", static_cast<double>(w), Property::Kind::kInteger},
                    {"rate", well.rate.value(), Property::Kind::kReal}});
  }
  return wells.Finish();
}

std::string OutlineGeoJson(const Problem& problem, const LayerOptions& options) {
  FeatureCollection outline = Collection(problem, options);
  if (!problem.outline.empty()) {
    // The map joins the last node back to the first.
    std::vector<Position> line;
    for (const int node : problem.outline) line.push_back(PositionOf(problem.nodes[node]));
    line.push_back(line.front());
    outline.AddLineString(line, {});
  }
  return outline.Finish();
}

}  // namespace drawdown
