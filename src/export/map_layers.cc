#include "export/map_layers.h"

#include <string>
#include <vector>

#include "drawdown/point_curves.h"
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
  TimeMaps maps(problem, mesh, field, MapUses{});
  return ContoursGeoJson(problem, maps, options);
}

std::string ContoursGeoJson(const Problem& problem, TimeMaps& maps, const LayerOptions& options) {
  FeatureCollection contours = Collection(problem, options);
  int id = 0;
  for (const ContourLine& contour : MapContourLines(problem, maps, options.contours)) {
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
    std::vector<Property> properties{
        {.name = "well", .value = static_cast<double>(w), .kind = Property::Kind::kInteger}};
    // A data file's wells have no names: their collection stays as it was.
    if (!well.name.empty()) {
      properties.push_back(
          {.name = "name", .value = 0.0, .kind = Property::Kind::kText, .text = well.name});
    }
    properties.push_back(
        {.name = "rate", .value = well.rate.value(), .kind = Property::Kind::kReal});
    wells.AddPoint({well.x.value(), well.y.value()}, properties);
  }
  return wells.Finish();
}

namespace {

// The points' curves at the map times alone.
List<PointCurve> MapTimeCurves(const Problem& problem) {
  Problem atMapTimes = problem;
  atMapTimes.curveTimes = problem.times;
  for (ObservationPoint& point : atMapTimes.points) point.measured = {};
  return ComputePointCurves(atMapTimes);
}

// The drawdown of `curve` at `time`, one of its times, or 0 at a time of
// 0 or below, which no curve holds.
Real DrawdownAt(const PointCurve& curve, Real time) {
  for (int k = 1; k <= curve.times.count(); ++k) {
    if (curve.times[k] == time) return curve.drawdown[k];
  }
  return 0.0;
}

}  // namespace

std::string PointsGeoJson(const Problem& problem, const LayerOptions& options) {
  const List<PointCurve> curves = MapTimeCurves(problem);
  std::vector<std::string> names;
  for (int t = 1; t <= problem.times.count(); ++t)
    names.push_back("drawdown_t" + std::to_string(t));
  FeatureCollection points = Collection(problem, options);
  for (int p = 1; p <= problem.points.count(); ++p) {
    const ObservationPoint& point = problem.points[p];
    std::vector<Property> properties{
        {.name = "point", .value = static_cast<double>(p), .kind = Property::Kind::kInteger},
        {.name = "name", .value = 0.0, .kind = Property::Kind::kText, .text = point.name},
        {.name = "well",
         .value = static_cast<double>(point.well),
         .kind = Property::Kind::kInteger}};
    for (int t = 1; t <= problem.times.count(); ++t) {
      properties.push_back({.name = names[static_cast<std::size_t>(t) - 1],
                            .value = DrawdownAt(curves[p], problem.times[t]).value(),
                            .kind = Property::Kind::kReal});
    }
    points.AddPoint(PositionOf(point.at), properties);
  }
  return points.Finish();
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
