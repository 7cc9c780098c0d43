// The phases of one data file, on whatever surface and keyboard are active.
#pragma once

namespace drawdown {

// Everything after the data file is opened: reads it, checks the grid, builds
// the mesh and the field, and shows every screen on the active surface and
// keyboard, until the last key wait or an Escape. Throws Failure.
void RunPhases();

}  // namespace drawdown
