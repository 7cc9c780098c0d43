// The contour map of one evaluation time.
#pragma once

#include "drawdown/drawdown_field.h"
#include "gfx/surface.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"

namespace drawdown {

// Opens `surface` and draws the map of time index t (1..times) of `field`
// over `mesh`, with `problem`'s window, title, outline, wells and levels,
// leaving it open for the key wait. Fails as the plot frame, the world
// mapping and the tracer do (failures 200, 205, 207 naming the plot frame or
// the contour screen with the time and the node or triangle; 1 when the
// surface could not open).
void DrawContourScreen(Surface& surface, const Problem& problem, const Mesh& mesh,
                       const Field& field, int t);

}  // namespace drawdown
