// The frame every screen starts with: border, title strip, axes, ticks and
// tick labels; and the world window that later drawing maps from.
#pragma once

#include <string_view>

#include "gfx/surface.h"
#include "model/real.h"

namespace drawdown {

// An open frame: the surface it was opened on, which world drawing draws on,
// the world window that maps onto its scales, and the surface's size.
struct PlotFrame {
  Surface& surface;
  Real xMin, xMax, yMin, yMax;
  Integer maxX = 0;  // the surface's largest pixel coordinates
  Integer maxY = 0;
};

// Opens `surface` and draws the frame. The parameters come as the x window
// and step, then the y window and step. Leaves the text style at the
// default font, horizontal, size 1, and the justification at left/bottom.
// Fails with 1 when the surface could not open, 200 for a window of zero
// width or height, 205 on an overflow and 207 for a tick position beyond
// the 16-bit range; such a failure names the plot frame. On return the
// caller's site is back.
PlotFrame OpenPlotFrame(Surface& surface, Real xMin, Real xMax, Real xStep, Real yMin, Real yMax,
                        Real yStep);

}  // namespace drawdown
