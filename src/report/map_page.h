// A report page for one evaluation time: the drawdown as filled bands
// between the contour levels, the labelled contour lines, the wells, and the
// keys to them.
#pragma once

#include "contours/map_contours.h"
#include "contours/time_maps.h"
#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "report/page_canvas.h"
#include "report/page_furniture.h"
#include "report/page_layout.h"

namespace drawdown {

// Draws the map of time index `t` (1 to the problem's times) as the page
// `info`: its bands and lines from `source` (ContourMap's), of `field` over
// `mesh`, or of the field computed anew on a fine grid, asked of `maps`.
// Throws Failure when the plot window has no area, an interpolation
// overflows or cairo fails, and as ContourMap does.
void DrawMapPage(PageCanvas& canvas, const Problem& problem, const Mesh& mesh, const Field& field,
                 int t, ContourSource source, TimeMaps& maps, const PageInfo& info);

// Where the map pages put the plot window `window`. Throws Failure 200 when
// it has no area.
MapFrame MapPageFrame(const PlotWindow& window);

}  // namespace drawdown
