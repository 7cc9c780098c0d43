// The command line of a run over data files: `drawdown [options] FILE...`.
#pragma once

#include <optional>

#include "run/run_options.h"

namespace drawdown {

// The exit status of a usage error: not a run-time error number, so a
// script can tell a wrong command line from a failed run.
inline constexpr int kUsageError = 2;

struct CommandLine {
  RunOptions options;
  // Set when the program ends without running: the help or the version was
  // written to standard output (0), or a usage error to standard error (2).
  std::optional<int> exitStatus;
};

// Parses the arguments of a program started with at least one.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace drawdown
