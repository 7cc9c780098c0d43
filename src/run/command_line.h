// The command line of a run over data files: `drawdown [options] FILE...`.
#pragma once

#include <optional>

#include "run/run_options.h"
#include "run/usage_error.h"

namespace drawdown {

struct CommandLine {
  RunOptions options;
  // Set when the program ends without running: the help or the version was
  // written to standard output (0), or a usage error to standard error (2).
  std::optional<int> exitStatus;
};

// Parses the arguments of a program started with at least one. Throws
// Failure 203 when memory runs out.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace drawdown
