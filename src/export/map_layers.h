// The layers of the contour maps as GeoJSON FeatureCollections, in the data
// file's own coordinates.
#pragma once

#include <string>
#include <string_view>

namespace drawdown {

// What the collections say about where they came from, beside the store's
// title.
struct LayerOptions {
  std::string_view programVersion;
  std::string_view dataFileName;  // as the user named it
  std::string_view crsUrn;        // empty: no crs member
};

// One LineString per line of TraceContourLines, in its order, properties
// "ID" (0, 1, 2 ... through the file), "time_index", "time" and "level".
// Fails as the tracer does.
std::string ContoursGeoJson(const LayerOptions& options);

// One Point per well, properties "well" (its number) and "rate".
std::string WellsGeoJson(const LayerOptions& options);

// The outline as one closed LineString through the outline nodes, without
// properties; no feature when the outline is empty. Needs the grid checked.
std::string OutlineGeoJson(const LayerOptions& options);

}  // namespace drawdown
