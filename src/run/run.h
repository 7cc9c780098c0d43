// The whole run: dialogue, phases, screens. Returns the exit status.
#pragma once

namespace drawdown {

int Run();

}  // namespace drawdown
