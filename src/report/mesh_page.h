// The report's first page: the mesh over the modelled area, with the wells,
// and a table of every input of the problem.
#pragma once

#include "report/page_canvas.h"
#include "report/page_furniture.h"

namespace drawdown {

// Draws the mesh page as the page `info`. Needs the mesh built.
// Throws Failure when the plot window has no area or cairo fails.
void DrawMeshPage(PageCanvas& canvas, const PageInfo& info);

}  // namespace drawdown
