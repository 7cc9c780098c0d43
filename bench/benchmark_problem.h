// The problem every benchmark runs: examples/largest.dat, the largest the
// store holds (800 nodes, 10 wells, 5 evaluation times, 22 levels, every
// node listed).
#pragma once

#include <filesystem>
#include <string>

namespace drawdown::bench {

// The example's path in the source tree.
std::filesystem::path BenchmarkProblemPath();

// Its bytes, read once; the benchmarks stop with a message when it is missing.
const std::string& BenchmarkProblemText();

}  // namespace drawdown::bench
