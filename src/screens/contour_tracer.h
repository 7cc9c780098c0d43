// Contour segments inside one triangle whose corner values are taken as
// linear inside it.
#pragma once

#include "model/model.h"

namespace drawdown {

using LevelList = List<Real, kMaxLevels>;

// Corners in the triangle's order A, B, C: values, then x, then y.
void ContourTriangle(Real vA, Real vB, Real vC, Real xA, Real xB, Real xC, Real yA, Real yB,
                     Real yC, Integer levelCount, const LevelList& levels);

// Corners already in descending order of value (vHigh >= vMid >= vLow).
void ContourSortedTriangle(Real vHigh, Real vMid, Real vLow, Real xHigh, Real xMid, Real xLow,
                           Real yHigh, Real yMid, Real yLow, Integer levelCount,
                           const LevelList& levels);

}  // namespace drawdown
