// How a run of files tells of a file's failure and what status the files
// together end with: the same for running, converting and fitting them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/failure.h"

namespace drawdown {

// What the lines on standard error about a file begin with: its name as
// given, but for what a terminal would obey or show as other text; "stdin"
// for "-".
std::string Source(const std::string& file);

// The message on standard output, the account on standard error after
// `source`: the program's name in the dialogue, the file's in a run of files.
void Report(const Failure& failure, std::string_view source);

// `runFile` for every file in turn; the status is the first failure's.
int EachFile(const std::vector<std::string>& files,
             const std::function<int(const std::string&)>& runFile);

}  // namespace drawdown
