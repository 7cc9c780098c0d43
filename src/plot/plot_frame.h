// The frame every screen starts with: border, title strip, axes, ticks and
// tick labels; and the world window that later drawing maps from.
#pragma once

#include <string_view>

#include "model/real.h"

namespace drawdown {

// The open frame's window and screen size, written only by OpenPlotFrame;
// one per thread, like the active surface it was opened on.
struct PlotFrame {
  Real frameXMin, frameXMax, frameYMin, frameYMax;
  Integer frameMaxX = 0;
  Integer frameMaxY = 0;
};

extern thread_local constinit PlotFrame plotFrame;

// Opens the graphics surface and draws the frame. The parameters come as the
// x window and step, then the y window and step. Leaves the text style at the
// default font, horizontal, size 1, and the justification at left/bottom.
// Fails with 1 when the surface could not open, 200 for a window of zero
// width or height, 205 on an overflow and 207 for a tick position beyond
// the 16-bit range; such a failure names the plot frame. On return the
// caller's site is back.
void OpenPlotFrame(Real xMin, Real xMax, Real xStep, Real yMin, Real yMax, Real yStep);

}  // namespace drawdown
