// The choices of how the drawdown field is computed, made by the run and
// kept in the store.
#pragma once

#include <cstdint>

namespace drawdown {

// How the field computes each well's drawdown: the Cooper-Jacob straight
// line of the program's first versions (with 3.14 for pi), or the exact Theis
// solution Q / (4 pi T) W(u).
enum class WellFunction : std::uint8_t { kCooperJacob, kTheis };

// How the field corrects an unconfined aquifer's drawdown: Jacob's
// s - v s^2 / 2 on each well's term, or its inverse (1 - sqrt(1 - 2 v s)) / v
// once on the sum of the wells, which is the drawdown the aquifer shows.
enum class UnconfinedCorrection : std::uint8_t { kJacob, kForward };

}  // namespace drawdown
