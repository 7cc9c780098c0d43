// The report's first page: the mesh over the modelled area, with the wells,
// and a table of every input of the problem.
#pragma once

#include "report/page_canvas.h"

namespace drawdown {

// Draws the mesh page as page `page` of `pages`. Needs the mesh built.
// Throws Failure when the plot window has no area or cairo fails.
void DrawMeshPage(PageCanvas& canvas, int page, int pages);

}  // namespace drawdown
