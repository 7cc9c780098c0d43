// The first screen: the plot frame, the grid lines and the well marks.
#pragma once

#include "gfx/surface.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"

namespace drawdown {

// Opens `surface` and draws the screen of `problem`'s window, wells and
// nodes with `mesh`'s edge flags, leaving it open for the key wait. Fails as
// the plot frame and the world mapping do (failures 200, 205, 207 at the
// plot frame or the mesh screen; 1 when the surface could not open).
void DrawMeshScreen(Surface& surface, const Problem& problem, const Mesh& mesh);

}  // namespace drawdown
