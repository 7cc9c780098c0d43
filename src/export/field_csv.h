// The drawdown field as a CSV table, one row per evaluation time and node.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The same text in pieces of about kFieldCsvPiece bytes, each ending on a
// row's end and handed to `write` as soon as it is made, so that the table
// of a large grid is never in memory whole (it takes some 70 bytes a row).
// A table of kFieldCsvRowsOnCores rows or more is made on up to `threads`
// threads, in rounds of about kFieldCsvRoundBytes, a share of the rows each,
// and written in order while the next round is made: the same text. Two
// rounds are held at once. 64 KiB makes each write
// worth its call and stays small beside the field's table; a piece is
// reserved once, so it never grows by doubling past its size.
inline constexpr std::size_t kFieldCsvPiece = std::size_t{1} << 16;
// What a piece is reserved: its size and room for the row that crosses it.
inline constexpr std::size_t kFieldCsvPieceRoom = kFieldCsvPiece + 1024;
inline constexpr std::int64_t kFieldCsvRowsOnCores = std::int64_t{1} << 18;
inline constexpr std::size_t kFieldCsvRoundBytes = std::size_t{2} << 20;
void WriteFieldCsv(const Problem& problem, const Field& field,
                   const std::function<void(std::string_view)>& write, int threads = 1);

}  // namespace drawdown
