// Numbers at world points, the title strip and the two axis captions, drawn
// in an open plot frame on its surface.
#pragma once

#include <string_view>

#include "model/real.h"
#include "plot/plot_frame.h"

namespace drawdown {

// `value` in shortened scientific notation, `decimals` digits after the point.
void OutNumberWorld(const PlotFrame& frame, Real x, Real y, Real value, Integer decimals);
// Centred in the strip along the bottom edge.
void OutTitle(const PlotFrame& frame, std::string_view text);
// Centred under the x tick labels.
void OutXCaption(const PlotFrame& frame, std::string_view text);
// Vertical, reading upwards, centred along the left edge.
void OutYCaption(const PlotFrame& frame, std::string_view text);

}  // namespace drawdown
