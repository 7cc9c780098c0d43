// The drawdown table's CSV text, checked against the solution it was made from.
#pragma once

#include <string_view>

#include "phases/run_phases.h"

namespace drawdown::fuzz {

// The header, then exactly one row per evaluation time and node, times and
// nodes in order, and nothing after; every number reads back with
// std::from_chars, as a whole cell, to the solution's double bit for bit.
void CheckFieldCsv(std::string_view csv, const Solution& solution);

}  // namespace drawdown::fuzz
