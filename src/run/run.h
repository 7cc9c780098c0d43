// The whole run: the dialogue for one data file, or the data files of the
// command line in turn. Each returns the exit status.
#pragma once

#include "run/run_options.h"

namespace drawdown {

// Asks for the data file, opens it and runs its phases on the platform's
// surface and keyboard. Every failure is caught here: its message goes to
// standard output, its code is the status.
int Run();

// Runs every file of `options` in turn, with neither dialogue nor console
// clearing; a failure is reported and ends its file only. Returns the error
// number of the first file that failed, 0 when none did, or 2 when the
// output folder cannot be used (then nothing is read).
int RunFiles(const RunOptions& options);

// Parses the arguments of a program started with at least one and runs
// their files as RunFiles does. Returns the exit status: the help's or the
// version's 0, a usage error's 2, or that of RunFiles; 203 when memory runs
// out outside the files' runs.
int RunCommandLine(int argc, const char* const* argv);

}  // namespace drawdown
