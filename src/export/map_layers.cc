#include "export/map_layers.h"

#include <vector>

#include "export/contour_lines.h"
#include "export/geojson.h"
#include "model/model.h"

namespace drawdown {
namespace {

FeatureCollection Collection(const LayerOptions& options) {
  return FeatureCollection(CollectionInfo{.programVersion = options.programVersion,
                                          .dataFileName = options.dataFileName,
                                          .title = model.title.view(),
                                          .crsUrn = options.crsUrn});
}

Position NodePosition(int node) { return {model.nodeX[node].value(), model.nodeY[node].value()}; }

}  // namespace

std::string ContoursGeoJson(const LayerOptions& options) {
  FeatureCollection contours = Collection(options);
  int id = 0;
  for (const ContourLine& contour : TraceContourLines()) {
    contours.AddLineString(
        contour.line,
        {{"ID", static_cast<double>(id++), Property::Kind::kInteger},
         {"time_index", static_cast<double>(contour.timeIndex), Property::Kind::kInteger},
         {"time", model.times[contour.timeIndex].value(), Property::Kind::kReal},
         {"level", model.levels[contour.levelIndex].value(), Property::Kind::kReal}});
  }
  return contours.Finish();
}

std::string WellsGeoJson(const LayerOptions& options) {
  FeatureCollection wells = Collection(options);
  for (int w = 1; w <= model.wellCount; ++w) {
    wells.AddPoint({model.wellX[w].value(), model.wellY[w].value()},
                   {{"well", static_cast<double>(w), Property::Kind::kInteger},
                    {"rate", model.wellRate[w].value(), Property::Kind::kReal}});
  }
  return wells.Finish();
}

std::string OutlineGeoJson(const LayerOptions& options) {
  FeatureCollection outline = Collection(options);
  if (model.outlineCount >= 1) {
    // The map joins the last node back to the first.
    std::vector<Position> line;
    for (int i = 1; i <= model.outlineCount; ++i) {
      line.push_back(NodePosition(model.outlineNodes[i]));
    }
    line.push_back(line.front());
    outline.AddLineString(line, {});
  }
  return outline.Finish();
}

}  // namespace drawdown
