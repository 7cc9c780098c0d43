// The data-file reader: the problem described by one text file (window,
// aquifer, wells, times, nodes, outline, levels, title).
#pragma once

#include <string_view>

#include "input/text_input.h"
#include "model/problem.h"

namespace drawdown {

// Reads the whole file from `input`, which the caller has opened, fills the
// node coordinates of the spacing and list modes, and closes the file. Throws
// Failure on a file that was not opened (104), a malformed number or over
// 1 MiB without one (106), a read error (its system error number) or a count
// beyond what a data file may hold (201, data_file_limits.h). A count read
// below 0 gives an empty list. input.UnreadInput() then holds the bytes of
// standard input that are no part of the data, which belong to the keyboard.
Problem ReadDataFile(TextInput& input);

// The same from `bytes` in memory (tests, fuzzing, the web page).
Problem ReadDataBytes(std::string_view bytes);

}  // namespace drawdown
