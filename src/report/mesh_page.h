// The report's first page: the mesh over the modelled area, with the wells,
// and a table of every input of the problem.
#pragma once

#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "report/page_canvas.h"
#include "report/page_furniture.h"

namespace drawdown {

// Draws the mesh page of `problem` and its `mesh` as the page `info`.
// Throws Failure when the plot window has no area or cairo fails.
void DrawMeshPage(PageCanvas& canvas, const Problem& problem, const Mesh& mesh,
                  const PageInfo& info);

}  // namespace drawdown
