// What the contour maps are made of, as plain geometry in the data file's
// own coordinates: the contour lines, and the filled bands between the
// levels. The GIS layers are built from this alone.
#pragma once

#include <optional>
#include <vector>

#include "contours/line_joiner.h"
#include "contours/map_contours.h"
#include "contours/time_maps.h"
#include "drawdown/drawdown_field.h"
#include "export/contour_lines.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"

namespace drawdown {

// A polygon of a band: its outline counter-clockwise, its holes clockwise,
// none closed (the last position is not the first again).
struct AreaPolygon {
  Polyline outline;
  std::vector<Polyline> holes;
};

// The part of the aquifer whose value lies in one band at one time.
struct BandArea {
  int timeIndex;                // 1..problem.times.count()
  std::optional<double> lower;  // none: the band below the lowest level
  std::optional<double> upper;  // none: the band above the highest level
  // From the mesh: convex pieces without holes, meeting along their sides,
  // or parts of them, without overlapping where the mesh's triangles do
  // not. From a fine grid: the band's outlines, each with the holes that
  // lie in it, meeting at most at corners.
  std::vector<AreaPolygon> pieces;
};

struct MapGeometry {
  std::vector<ContourLine> lines;  // as MapContourLines gives them
  std::vector<BandArea> bands;     // by time, then from the lowest band up; none empty
};

// The lines and bands of every evaluation time of `field`, from `source`:
// the lines of MapContourLines, in its order, and
// - kMesh: each band's pieces in every triangle of `mesh` that the report's
//   mesh maps fill (TriangleBand of LevelBands over the problem's levels,
//   triangles beyond a boundary left out). On a rectilinear grid the cells
//   that lie in one band whole go as rectangles instead, a run of them up a
//   cell column as one, as the report's maps of a dense grid fill them.
// - kFine: ContourMap's bands, each hole given to the smallest outline
//   around it.
// Fails as the tracer or ContourMap does; site.time and site.triangle say where.
MapGeometry TraceMapGeometry(const Problem& problem, const Mesh& mesh, const Field& field,
                             ContourSource source);
// The same with the maps from the run's `maps` of them, one output's asks.
MapGeometry TraceMapGeometry(const Problem& problem, const Mesh& mesh, const Field& field,
                             ContourSource source, TimeMaps& maps);

}  // namespace drawdown
