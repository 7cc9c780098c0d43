/*
 * Narrows the calling thread's affinity mask to the lowest core set in it.
 */
#include "testing/first_core.h"

namespace drawdown::testing {

bool KeepToFirstCore(cpu_set_t* previous) {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return false;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    // With cores 2 and 5 allowed, 0 and 1 are passed over.
    if (!CPU_ISSET(core, &cores)) continue;
    if (previous != nullptr) *previous = cores;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
  }
  return false;
}

}  // namespace drawdown::testing
