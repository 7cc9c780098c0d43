#include "benchmark_problem.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace drawdown::bench {

std::filesystem::path BenchmarkProblemPath() {
  return std::filesystem::path(DRAWDOWN_SOURCE_DIR) / "examples" / "largest.dat";
}

const std::string& BenchmarkProblemText() {
  static const std::string text = [] {
    std::ifstream in(BenchmarkProblemPath(), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "benchmarks: cannot read %s\n", BenchmarkProblemPath().c_str());
      std::exit(1);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }();
  return text;
}

}  // namespace drawdown::bench
