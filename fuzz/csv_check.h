// The drawdown table's CSV text, checked against the store it was made from.
#pragma once

#include <string_view>

namespace drawdown::fuzz {

// The header, then exactly one row per evaluation time and node, times and
// nodes in order, and nothing after; every number reads back with
// std::from_chars, as a whole cell, to the store's double bit for bit.
void CheckFieldCsv(std::string_view csv);

}  // namespace drawdown::fuzz
