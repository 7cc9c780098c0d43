// The whole run: dialogue, phases, screens. Returns the exit status.
#pragma once

namespace drawdown {

int Run();

// Everything after the data file is opened: reads it, checks the grid, builds
// the mesh and the field, and shows every screen on the active surface and
// keyboard, without the range warnings Run writes. Throws Failure.
void RunPhases();

}  // namespace drawdown
