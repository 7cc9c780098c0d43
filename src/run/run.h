// The whole run: dialogue, phases, screens. Returns the exit status.
#pragma once

namespace drawdown {

// Asks for the data file, opens it and runs its phases on the platform's
// surface and keyboard. Every failure is caught here: its message goes to
// standard output, its code is the status.
int Run();

}  // namespace drawdown
