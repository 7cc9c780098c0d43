// The data-file reader: fills the store from the text file that describes
// one problem (window, aquifer, wells, times, nodes, outline, levels, title).
#pragma once

#include <cstddef>
#include <string_view>

namespace drawdown {

// Associates the data file with `name` and opens it; an empty name means
// standard input. `inputAhead` are bytes of standard input that someone else
// read before (the dialogue, reading the name's line): the first bytes of the
// data from standard input, else kept for StandardInputAfterData. A failed
// open is not reported here: the first read of ReadDataFile fails with 104.
void OpenDataFile(std::string_view name, std::string_view inputAhead = {});

// Makes the reader take its bytes from memory (tests, fuzzing); the bytes
// must outlive ReadDataFile.
void OpenDataBytes(const char* bytes, std::size_t size);

// Reads the whole file into the store, fills the node coordinates of the
// spacing and list modes, and closes the file. Throws Failure on a file that
// was not opened (104), a malformed number or over 1 MiB without one (106),
// a read error (its system error number) or a count beyond its list's
// capacity (201).
void ReadDataFile();

// The bytes of standard input that are read and no part of the data, which
// belong to the keyboard: when the data came from standard input those the
// reader took past their end (the title's line and its line end), else the
// `inputAhead` of OpenDataFile. Valid until the next OpenDataFile.
std::string_view StandardInputAfterData();

}  // namespace drawdown
