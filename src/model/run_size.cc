#include "model/run_size.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "model/failure.h"
#include "model/site.h"

namespace drawdown {
namespace {

// A node: its position (two reals), and the field's regional part (a real)
// and flag of the aquifer's side (a byte), counted for every problem though
// only listed nodes keep their positions (a spaced grid computes them) and
// only a problem with a regional flow or boundaries keeps the other two. The
// mesh costs nothing a node: its triangles and edge flags come from the
// numbering.
constexpr double kBytesPerNode = 16.0 + 8.0 + 1.0;
// A node at a time: the wells' drawdown, the field's one table of 8-byte
// reals (the value is the regional part added to it where it is read).
constexpr double kBytesPerNodeTime = 8.0;
// A time: its screen drawn ahead on a thread of its own, with its canvas
// (a 1-bit 640 × 480 raster), its encoder and its picture; measured as the
// peak resident set of runs of 2 × 2 nodes and 500 to 8000 times: 132 KiB.
constexpr double kBytesPerTime = 132.0 * 1024;
// A point at a time of its curve: the time, the drawdown and the value.
constexpr double kBytesPerPointTime = 3 * 8.0;
// The fewest nodes a grid has, 2 × 2.
constexpr std::int64_t kLeastNodes = 4;

double Bytes(std::int64_t nodes, std::int64_t times) {
  const auto n = static_cast<double>(nodes);
  const auto t = static_cast<double>(times);
  return n * kBytesPerNode + n * t * kBytesPerNodeTime + t * kBytesPerTime;
}

// 1234567 as "1 234 567".
std::string Grouped(std::int64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ' ';
    grouped += digits[k];
  }
  return grouped;
}

// Built by appending: GCC 12's release build warns falsely of overlap in
// concatenations of temporaries.
[[noreturn]] void Refuse(std::string what, double bytes) {
  std::array<char, 32> size{};
  std::snprintf(size.data(), size.size(), "%.1f", bytes / (1024.0 * 1024.0 * 1024.0));
  what += size.data();
  what += " GiB, more than the ";
  what += std::to_string(kRunMemoryLimit >> 30);
  what += " GiB a run may use";
  throw Failure(kOutOfMemory, site.location(), std::move(what));
}

}  // namespace

std::uint64_t RunBytes(std::int64_t nodes, std::int64_t times) {
  const double bytes = Bytes(nodes, times);
  if (bytes >= 0x1p63) return UINT64_MAX;
  return static_cast<std::uint64_t>(bytes);
}

void RefuseOversizedRun(std::int64_t nodes, std::int64_t times) {
  if (RunBytes(nodes, times) <= kRunMemoryLimit) return;
  std::string what = "the field of ";
  what += Grouped(nodes);
  what += " nodes × ";
  what += Grouped(times);
  what += " times needs ";
  Refuse(std::move(what), Bytes(nodes, times));
}

void RefuseOversizedTimes(std::int64_t times) {
  if (RunBytes(kLeastNodes, times) <= kRunMemoryLimit) return;
  std::string what = Grouped(times);
  what += " times need at least ";
  Refuse(std::move(what), Bytes(kLeastNodes, times));
}

void RefuseOversizedCurves(std::int64_t points, std::int64_t times) {
  const double bytes =
      static_cast<double>(points) * static_cast<double>(times) * kBytesPerPointTime;
  if (bytes <= static_cast<double>(kRunMemoryLimit)) return;
  std::string what = "the curves of ";
  what += Grouped(points);
  what += points == 1 ? " point × " : " points × ";
  what += Grouped(times);
  what += " times need ";
  Refuse(std::move(what), bytes);
}

}  // namespace drawdown
