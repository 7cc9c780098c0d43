// The contour map of one evaluation time.
#pragma once

#include "model/real.h"

namespace drawdown {

// Opens the surface and draws the map of time index t (1 <= t <= timeCount),
// leaving it open for the key wait. Needs the mesh topology and the field.
// Fails as the plot frame, the world mapping and the tracer do (failures
// 200, 205, 207 naming the plot frame or the contour screen with the time
// and the node or triangle; 1 when the surface could not open).
void DrawContourScreen(Integer t);

}  // namespace drawdown
