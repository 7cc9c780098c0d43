// The signals that end, stop or break a run.
#pragma once

namespace drawdown {

// Installs the handlers for the rest of the process; installing cannot fail.
// Ctrl-C (SIGINT) ends the run with status 255 at once. SIGTERM, SIGHUP and
// SIGQUIT end it by the signal itself, as if unhandled (status 128 + signal
// to a shell). Either way a terminal in key mode is put back as it was and a
// file still being written is removed. Ctrl-Z (SIGTSTP) puts the terminal
// back before the run stops; SIGCONT puts it in key mode again. SIGPIPE and
// SIGXFSZ are ignored, so a closed pipe or a file-size limit makes the write
// fail and the run reports it as any failed write.
void InstallBreakHandler();

}  // namespace drawdown
