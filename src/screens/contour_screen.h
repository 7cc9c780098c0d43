// The contour map of one evaluation time.
#pragma once

#include "model/real.h"

namespace drawdown {

// Draws the map of time index t (1 <= t <= timeCount).
void DrawContourScreen(Integer t);

}  // namespace drawdown
