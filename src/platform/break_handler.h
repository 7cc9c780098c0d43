// Ctrl-C during a run.
#pragma once

namespace drawdown {

// Makes Ctrl-C end the run with status 255 at once: a terminal in key mode is
// put back as it was and a screen file still being written is removed. The
// handler is installed for the rest of the process; installing cannot fail.
void InstallBreakHandler();

}  // namespace drawdown
