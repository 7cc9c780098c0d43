// The exit status of a run asked for wrongly, shared by the command line and
// the web page.
#pragma once

namespace drawdown {

// The exit status of a usage error: not a run-time error number, so a
// script can tell a wrong command line from a failed run.
inline constexpr int kUsageError = 2;

}  // namespace drawdown
