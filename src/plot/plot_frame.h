// The frame every screen starts with: border, title strip, axes, ticks and
// tick labels; and the world window that later drawing maps from.
#pragma once

#include <string_view>

#include "model/real.h"

namespace drawdown {

// The open frame's window and screen size, written only by OpenPlotFrame.
struct PlotFrame {
  Real frameXMin, frameXMax, frameYMin, frameYMax;
  Integer frameMaxX = 0;
  Integer frameMaxY = 0;
};

extern PlotFrame plotFrame;

// Opens the graphics surface and draws the frame. The parameters come as the
// x window and step, then the y window and step. Leaves the text style at the
// default font, horizontal, size 1, and the justification at left/bottom.
// A failure inside names the plot frame; on return the caller's site is back.
void OpenPlotFrame(Real xMin, Real xMax, Real xStep, Real yMin, Real yMax, Real yStep);

}  // namespace drawdown
