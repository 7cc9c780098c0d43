// Properties every fuzz input must keep, whatever its bytes. A broken one
// stops the fuzzer with a trap, so the input is saved as a crash.
#pragma once

#include "model/failure.h"
#include "model/problem.h"

namespace drawdown::fuzz {

// Stops the fuzzer when `holds` is false; `what` shows in the debugger.
inline void Expect(bool holds, const char* what) {
  if (!holds) {
    (void)what;
    __builtin_trap();
  }
}

// A failure from data in memory has one of the codes the data or the
// arithmetic can cause (no file to open, no read error) and a message.
void CheckFailure(const Failure& failure);

// After a whole read of a data file: every list within what a data file holds.
void CheckProblemAfterRead(const Problem& problem);

}  // namespace drawdown::fuzz
