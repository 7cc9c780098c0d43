// Numbers at world points, the title strip and the two axis captions.
#pragma once

#include <string_view>

#include "model/real.h"

namespace drawdown {

// `value` in shortened scientific notation, `decimals` digits after the point.
void OutNumberWorld(Real x, Real y, Real value, Integer decimals);
// Centred in the strip along the bottom edge.
void OutTitle(std::string_view text);
// Centred under the x tick labels.
void OutXCaption(std::string_view text);
// Vertical, reading upwards, centred along the left edge.
void OutYCaption(std::string_view text);

}  // namespace drawdown
