// Drawing at world points (metres) inside an open plot frame, on its surface.
#pragma once

#include <string_view>

#include "model/real.h"
#include "plot/plot_frame.h"

namespace drawdown {

struct Pixel {
  Integer x = 0;
  Integer y = 0;
};

// The pixel of a world point in `frame`, halves rounded away from zero; a
// coordinate beyond the 16-bit range is failure 207.
Pixel PixelOfWorld(const PlotFrame& frame, Real x, Real y);

void MoveToWorld(const PlotFrame& frame, Real x, Real y);
// A line from the current position to the point.
void LineToWorld(const PlotFrame& frame, Real x, Real y);
// One character centred on the point.
void MarkWorld(const PlotFrame& frame, Real x, Real y, char mark);
// Text beginning at the point, its lower edge two pixels below it.
void OutTextWorld(const PlotFrame& frame, Real x, Real y, std::string_view text);

}  // namespace drawdown
