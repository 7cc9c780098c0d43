#include "largest_problem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace drawdown::bench {
namespace {

std::filesystem::path LargestExample() {
  std::filesystem::path largest;
  std::uintmax_t largestSize = 0;
  const std::filesystem::path folder = std::filesystem::path(DRAWDOWN_SOURCE_DIR) / "examples";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".dat" || entry.file_size() <= largestSize) continue;
    largest = entry.path();
    largestSize = entry.file_size();
  }
  return largest;
}

// A 32 x 25 grid at 20 m, every node listed, ten wells off the nodes.
std::string GeneratedProblem() {
  std::ostringstream out;
  out << "1 unconfined\r\n0 620 0 480 100 100 window\r\n"
      << "0.005 0.0002 0.0005 0.02 T, S, gradient, factor\r\n10 wells\r\n";
  for (int i = 0; i < 10; ++i) {
    out << 37 + 61 * i << ' ' << 23 + 53 * i << ' ' << 0.001 * (i + 1) << "\r\n";
  }
  out << "5 times\r\n1 10 100 1000 10000\r\n800 31 25 nodes, cell columns, rows\r\n0 listed\r\n";
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 25; ++j) out << 20 * i << ' ' << 20 * j << "\r\n";
  }
  out << "32 25\r\n4 outline\r\n1 776 800 25\r\n22 levels\r\n";
  for (int k = 1; k <= 22; ++k) out << 0.05 * k << ' ';
  out << "\r\nTen wells over the largest grid\r\n";
  return out.str();
}

}  // namespace

std::string LargestProblemText() {
  const std::filesystem::path example = LargestExample();
  if (example.empty()) return GeneratedProblem();
  std::ifstream in(example, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::fprintf(stderr, "largest problem: %s\n", example.c_str());
  return bytes.str();
}

}  // namespace drawdown::bench
