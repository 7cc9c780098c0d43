// The drawdown field as a CSV table, one row per evaluation time and node.
#pragma once

#include <string>

namespace drawdown {

// The header "time_index,time,node,x,y,drawdown,value", then one row for
// every time index (in order) and node (in order): drawdown is the wells'
// superposed sum, value what the maps contour (the base value plus that sum).
// Every number is in its shortest round-trip form; lines end with LF. Needs
// the field computed.
std::string FieldCsv();

}  // namespace drawdown
