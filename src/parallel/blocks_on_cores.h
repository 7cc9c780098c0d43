// A range of work cut into blocks and done on every core the process may
// use: each thread takes the next block not yet taken, so fast and slow
// blocks even out, and what a block makes is its own (its part of an output,
// its own tally), so the result is the same whatever the number of threads
// and whichever thread did which block. A failure is the one a loop over the
// blocks in order would have met first.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace drawdown {

// The cores this process may run on: those sched_getaffinity gives it (a
// taskset or a container may give fewer than the machine's), and no more
// than a cgroup's cpu.max quota allows (its quota over its period, rounded
// up). At least 1; 1 in a build without threads.
int UsableCores();

// The cores a cgroup v2 cpu.max line allows, "QUOTA PERIOD" in microseconds:
// the quota over the period rounded up; 0 for no limit ("max …") and for a
// line that is not of that form.
int CoresOfQuota(const std::string& cpuMax);

// How many of `threads` threads the process may run when each asks the C
// library for memory: every thread but the first that does takes a malloc
// arena of its own, kArenaBytes of address space kept to the end of the
// process. Under a limit on the address space (RLIMIT_AS) only as many as
// take an eighth of it at most, so that the arenas leave the rest to what
// the run makes; without one, `threads`. At least 1.
int AllocatingThreads(int threads);
// The address space a thread's arena takes: glibc's largest heap on a
// 64-bit machine.
inline constexpr long long kArenaBytes = 64LL * 1024 * 1024;
// The same for a limit of `limit` bytes (a negative one: none).
int AllocatingThreadsUnder(long long limit, int threads);

// Calls block(b) for every b in 0 .. count - 1, on up to `threads` threads
// (the caller's among them: with 1 it is a plain loop here). A block that
// throws is the failure; once one has, the blocks after it are not started,
// and the failure rethrown is that of the first block, in order, that threw
// (every block before it having run). 0 <= count, 1 <= threads.
void ForEachBlock(int count, int threads, const std::function<void(int)>& block);

// The block b of `count` blocks of a range of `size` items: [begin, end).
struct BlockRange {
  int begin = 0;
  int end = 0;
};
BlockRange BlockOf(int b, int count, int size);

}  // namespace drawdown
