// What a run keeps in memory grows with its nodes and its times, and no
// count of a scenario is limited but by memory: a problem whose run would
// need more than a run may use is refused before anything is made for it,
// where its counts are known, rather than met as memory that runs out (or
// as a machine that swaps) in the middle of its phases.
#pragma once

#include <cstdint>

namespace drawdown {

// The most a run may use for what grows with its nodes and times.
inline constexpr std::uint64_t kRunMemoryLimit = std::uint64_t{2} << 30;

// What a run of `nodes` nodes and `times` times keeps in memory at once,
// in bytes: the field's one node × time table of 8-byte reals; the nodes
// and the field's regional part and aquifer flag of a node; and each time's
// screen drawn
// ahead with its encoder. The figures per node and per time are those
// measured (peak resident set) of whole runs; beyond 2^63 bytes it is
// UINT64_MAX.
std::uint64_t RunBytes(std::int64_t nodes, std::int64_t times);

// Failure kOutOfMemory at the current site when RunBytes(nodes, times) is
// above kRunMemoryLimit: "the field of N nodes × T times needs X GiB, more
// than the 2 GiB a run may use". Asks for no memory but for the text.
void RefuseOversizedRun(std::int64_t nodes, std::int64_t times);

// The same for `times` times alone, before the nodes are known, with the
// fewest nodes a grid has (2 × 2): "T times need at least X GiB, …".
void RefuseOversizedTimes(std::int64_t times);

// What the observation points' curves keep: for `points` points × `times`
// times of each curve, its time, drawdown and value, 8 bytes each. Failure
// kOutOfMemory at the current site when that is above kRunMemoryLimit:
// "the curves of P points × T times need X GiB, …".
void RefuseOversizedCurves(std::int64_t points, std::int64_t times);

}  // namespace drawdown
