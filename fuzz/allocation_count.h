// Counts the allocations made through operator new while counting is on, so
// a fuzz target can hold the phases to using no dynamic memory.
#pragma once

namespace drawdown::fuzz {

// Starts counting from zero.
void StartCountingAllocations();
// Stops counting; returns the allocations made since the start.
long StopCountingAllocations();

}  // namespace drawdown::fuzz
