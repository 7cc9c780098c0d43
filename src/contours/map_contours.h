// The contour lines and bands a map of one evaluation time shows, from the
// mesh or from a fine grid of the field itself: the one choice every map
// that is not a screen makes (the report's pages, the contours' GeoJSON).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "contours/fine_grid_contours.h"
#include "contours/line_joiner.h"
#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "parallel/blocks_on_cores.h"

namespace drawdown {

enum class ContourSource : std::uint8_t {
  kMesh,  // the mesh's triangles, their corners' values taken as linear: the screens' lines
  kFine,  // a fine grid over the plot window, the field computed anew at its points
};

inline constexpr std::array<std::string_view, 2> kContourSourceNames = {"mesh", "fine"};
std::string_view ContourSourceName(ContourSource source);
std::optional<ContourSource> ContourSourceNamed(std::string_view name);

// How many cells the fine grid has along the plot window's longer side: a
// cell of under a millimetre on a report page's map, whichever way the
// window lies on it.
inline constexpr int kFineCellsAlongWindow = 240;
// Near each well the cells are this many times smaller, within this many
// of the plain cells on each side of it, where the cone is steep.
inline constexpr int kFineWellRefinement = 4;
inline constexpr int kFineWellReach = 2;

struct MapContours {
  // The levels, distinct and ascending.
  std::vector<double> levels;
  // By the level's place in the problem's list (k - 1 for levels[k]): its
  // lines, joined, in the data file's coordinates; none for a level listed
  // before.
  std::vector<std::vector<Polyline>> lines;
  // From a fine grid alone: by band (0 below the lowest level, the last
  // above the highest, a value on a level in the band above it), outlines
  // in the data file's coordinates, counter-clockwise, and their holes
  // clockwise (fill by the nonzero rule), inside the plot window
  // and on the aquifer's side of every boundary; from the mesh, none (the
  // report draws the mesh's bands triangle by triangle).
  std::vector<std::vector<BandPiece>> bands;
};

// The map of time t (1..times) of `problem`, from `source`:
// - kMesh: the lines of TraceContours over `mesh` and `field`, joined.
// - kFine: the lines and bands of TraceFineGrid over the plot window, its
//   cells kFineCellsAlongWindow along the longer side and smaller near the
//   wells, the field at each point computed by PlaceField (within a
//   sixty-fourth of a plain cell of a well's centre, at that distance), each
//   crossing within a ten-millionth of the least spacing of the levels (of
//   the level itself, or 1, for one level). Beyond a boundary the field is
//   taken as at the nearest point of the aquifer, and what reaches beyond it
//   is cut there: a line's piece ends at the nearest point of the boundary,
//   where the field has its level as well, a band's piece at the boundary.
//   The field at the points is computed on up to `threads` threads; the
//   map is the same to the bit on any number.
// Fails as TraceContours, PlaceField and ComputeFieldTime do.
MapContours ContourMap(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                       ContourSource source, int threads = UsableCores());

// The points of the fine grid that ContourMap traces over the plot window of
// `problem` from kFine, the same at every time: what a map's tracing holds
// grows with them. 0 for a window without area.
std::size_t FineGridPoints(const Problem& problem);

}  // namespace drawdown
