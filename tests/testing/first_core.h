// Runs what follows on one core: the calling thread, and every thread or
// process it starts from then on (they inherit it), on the first core it may
// use, alone. For runs of the program made to take its one-core path.
#pragma once

#include <sched.h>

namespace drawdown::testing {

// Keeps the calling thread to the first of its cores; `previous`, when given,
// receives the cores it had. False, with nothing changed, when the cores
// cannot be read or set.
bool KeepToFirstCore(cpu_set_t* previous = nullptr);

}  // namespace drawdown::testing
