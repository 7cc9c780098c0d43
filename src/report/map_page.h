// A report page for one evaluation time: the drawdown as filled bands
// between the contour levels, the labelled contour lines, the wells, and the
// keys to them.
#pragma once

#include "model/real.h"
#include "report/page_canvas.h"
#include "report/page_furniture.h"
#include "report/page_layout.h"

namespace drawdown {

// Draws the map of time index `t` (1 to timeCount) as the page `info`. Needs the field computed.
// Throws Failure when the plot window has no area, an interpolation overflows or cairo fails.
void DrawMapPage(PageCanvas& canvas, Integer t, const PageInfo& info);

// Where the map pages put the store's plot window. Throws Failure 200 when
// the window has no area.
MapFrame MapPageFrame();

}  // namespace drawdown
