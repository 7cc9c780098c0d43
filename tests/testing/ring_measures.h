// Measures of a closed ring of positions, for checking traced bands: its
// signed area and how often it winds round a point.
#pragma once

#include <vector>

#include "contours/position.h"

namespace drawdown {

// The shoelace area, counter-clockwise positive.
double SignedArea(const std::vector<Position>& ring);

// How often `ring` winds round `p`, counter-clockwise positive.
int Winding(const std::vector<Position>& ring, Position p);

}  // namespace drawdown
