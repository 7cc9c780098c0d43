// The drawdown field as a CSV table, one row per evaluation time and node.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "drawdown/drawdown_field.h"
#include "model/problem.h"

namespace drawdown {

// The header "time_index,time,node,x,y,drawdown,value", then one row for
// every time index (in order) and node (in order) of `field`, computed for
// `problem`: drawdown is the wells' superposed sum, value the regional part
// (problem.regional) plus that sum. A node beyond a boundary of the aquifer
// (Field::InAquifer) has no value and no row, at any time. Every number is in its shortest
// round-trip form; lines end with LF.
std::string FieldCsv(const Problem& problem, const Field& field);

// The same text in pieces of about kFieldCsvPiece bytes, each handed to
// `write` as soon as it is made, so that the table of a large grid is never
// in memory whole (it takes some 70 bytes a row). 64 KiB makes each write
// worth its call and stays small beside the field's table; a piece is
// reserved once, so it never grows by doubling past its size.
inline constexpr std::size_t kFieldCsvPiece = std::size_t{1} << 16;
// What a piece is reserved: its size and room for the row that crosses it.
inline constexpr std::size_t kFieldCsvPieceRoom = kFieldCsvPiece + 1024;
void WriteFieldCsv(const Problem& problem, const Field& field,
                   const std::function<void(std::string_view)>& write);

}  // namespace drawdown
