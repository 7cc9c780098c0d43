// The drawdown field as a CSV table, one row per evaluation time and node.
#pragma once

#include <string>

#include "drawdown/drawdown_field.h"
#include "model/problem.h"

namespace drawdown {

// The header "time_index,time,node,x,y,drawdown,value", then one row for
// every time index (in order) and node (in order) of `field`, computed for
// `problem`: drawdown is the wells' superposed sum, value the regional part
// (problem.regional) plus that sum. Every number is in its shortest
// round-trip form; lines end with LF.
std::string FieldCsv(const Problem& problem, const Field& field);

}  // namespace drawdown
