// The layers of the contour maps as GeoJSON FeatureCollections, in the data
// file's own coordinates.
#pragma once

#include <string>
#include <string_view>

#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"

namespace drawdown {

// What the collections say about where they came from, beside the problem's
// title.
struct LayerOptions {
  std::string_view programVersion;
  std::string_view dataFileName;  // as the user named it
  std::string_view crsUrn;        // empty: no crs member
};

// One LineString per line of TraceContourLines, in its order, properties
// "ID" (0, 1, 2 ... through the file), "time_index", "time" and "level".
// Fails as the tracer does.
std::string ContoursGeoJson(const Problem& problem, const Mesh& mesh, const Field& field,
                            const LayerOptions& options);

// One Point per well, properties "well" (its number) and "rate".
std::string WellsGeoJson(const Problem& problem, const LayerOptions& options);

// The outline as one closed LineString through the outline nodes, without
// properties; no feature when the outline is empty. Needs the grid checked.
std::string OutlineGeoJson(const Problem& problem, const LayerOptions& options);

}  // namespace drawdown
