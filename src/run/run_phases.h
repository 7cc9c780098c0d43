// The phases of one data file, on whatever surface and keyboard are active.
#pragma once

#include "screens/key_wait.h"

namespace drawdown {

// Everything after the data file is opened: reads it, checks the grid, builds
// the mesh and the field, and shows every screen on the active surface and
// keyboard, until the last key wait or an Escape. Returns kEscape when a key
// wait ended the run early. Throws Failure.
KeyWait RunPhases();

// The first half of RunPhases: reads the data file, checks the grid, builds
// the mesh and the field. Throws Failure.
void ComputePhases();

// ComputePhases up to the field: reads the data file, checks the grid and
// builds the mesh. Throws Failure.
void PreparePhases();

// The second half: every screen, until the last key wait or an Escape.
// Returns kEscape when a key wait ended the run early. Throws Failure.
KeyWait ShowScreens();

}  // namespace drawdown
