// The layers of the contour maps as GeoJSON FeatureCollections, in the data
// file's own coordinates.
#pragma once

#include <string>
#include <string_view>

#include "contours/map_contours.h"
#include "contours/time_maps.h"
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
  // What the contours' collection contours (ContourMap's choice).
  ContourSource contours = ContourSource::kMesh;
};

// One LineString per line of MapContourLines from options.contours, in its
// order, properties "ID" (0, 1, 2 ... through the file), "time_index", "time"
// and "level". Fails as ContourMap does.
std::string ContoursGeoJson(const Problem& problem, const Mesh& mesh, const Field& field,
                            const LayerOptions& options);
// The same with the lines from the run's `maps` of `problem`.
std::string ContoursGeoJson(const Problem& problem, TimeMaps& maps, const LayerOptions& options);

// One Point per well, properties "well" (its number), "name" when the well
// has one (a scenario's), and "rate".
std::string WellsGeoJson(const Problem& problem, const LayerOptions& options);

// One Point per observation point, in their order, at its place (a point in
// a well: the well's), properties "point" (its number), "name", "well" (the
// well it is in, 0 for none) and "drawdown_t1", "drawdown_t2", … the
// wells' drawdown there at each map time, in the order of the times (0 at a
// time of 0 or below, before any pumping). Fails as the points' curves do.
std::string PointsGeoJson(const Problem& problem, const LayerOptions& options);

// The outline as one closed LineString through the outline nodes, without
// properties; no feature when the outline is empty. Needs the grid checked.
std::string OutlineGeoJson(const Problem& problem, const LayerOptions& options);

}  // namespace drawdown
