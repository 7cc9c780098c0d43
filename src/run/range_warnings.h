// The warnings of a run whose field was computed by the Cooper-Jacob line
// where that line strays from the Theis solution it approximates.
#pragma once

#include <cstdio>
#include <string_view>

namespace drawdown {

// Writes to `out` one line, beginning with `source`, per evaluation time at
// which some node-well pair has u > 0.05, from the store's cooperJacobRange
// (nothing after a Theis field).
void WarnOutsideCooperJacobRange(std::FILE* out, std::string_view source);

}  // namespace drawdown
