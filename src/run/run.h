// The whole run: the dialogue for one data file, or the data files of the
// command line in turn. Each returns the exit status.
#pragma once

#include "run/run_options.h"
#include "screens/mesh_screen.h"

namespace drawdown {

// Asks for the data file's name, then runs it.
int Run();

// Runs every file of `options` in turn, with neither dialogue nor console
// clearing. Returns the error number of the first file that failed, 0 when
// none did, or 2 when the output folder cannot be used (nothing is read).
int RunFiles(const RunOptions& options);

// Everything after the data file is opened: reads it, checks the grid, builds
// the mesh and the field, and shows every screen on the active surface and
// keyboard. Returns kEscape when a key wait ended the run early. Throws
// Failure.
KeyWait RunPhases();

}  // namespace drawdown
