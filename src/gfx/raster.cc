#include "gfx/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace drawdown {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// A line walked along its major axis: step i (0..major) moves the major
// coordinate by i and the minor one by Offset(i). Offset rounds halves
// towards the start, as the incremental algorithm with "error > 0" does.
struct Walk {
  std::int64_t major;  // > 0
  std::int64_t minor;  // 0..major

  std::int64_t Offset(std::int64_t i) const { return (2 * i * minor + major - 1) / (2 * major); }
  // Smallest i with Offset(i) >= k.
  std::int64_t FirstAtLeast(std::int64_t k) const {
    return CeilDiv(2 * major * k - major + 1, 2 * minor);
  }
  // Largest i with Offset(i) <= k.
  std::int64_t LastAtMost(std::int64_t k) const {
    return FloorDiv(2 * major * k + major, 2 * minor);
  }
};

// The steps i at which a coordinate start + sign * delta(i) lies in
// [0, limit], for delta going up by 0 or 1 per step: the offsets allowed.
void AllowedOffsets(int start, int sign, int limit, std::int64_t& low, std::int64_t& high) {
  if (sign > 0) {
    low = -start;
    high = limit - start;
  } else {
    low = start - limit;
    high = start;
  }
}

}  // namespace

// memset, not a byte loop: the sanitized and fuzzing builds clear a screen
// this way in a fraction of the time.
void Raster::Clear() { std::memset(bits_.data(), 0, bits_.size()); }

void Raster::Set(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  bits_[ByteOf(x, y)] |= BitOf(x);
}

void Raster::Line(int x0, int y0, int x1, int y1) {
  const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
  const int a0 = xMajor ? x0 : y0;
  const int b0 = xMajor ? y0 : x0;
  const int aSign = (xMajor ? x1 - x0 : y1 - y0) >= 0 ? 1 : -1;
  const int bSign = (xMajor ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
  const int aLimit = (xMajor ? kWidth : kHeight) - 1;
  const int bLimit = (xMajor ? kHeight : kWidth) - 1;
  const Walk walk{std::abs(xMajor ? x1 - x0 : y1 - y0), std::abs(xMajor ? y1 - y0 : x1 - x0)};
  if (walk.major == 0) {
    Set(x0, y0);
    return;
  }

  // Steps whose major coordinate is on the raster...
  std::int64_t first = 0;
  std::int64_t last = 0;
  AllowedOffsets(a0, aSign, aLimit, first, last);
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, walk.major);
  // ...narrowed to those whose minor coordinate is on it too.
  std::int64_t low = 0;
  std::int64_t high = 0;
  AllowedOffsets(b0, bSign, bLimit, low, high);
  if (walk.minor == 0) {
    if (low > 0 || high < 0) return;
  } else {
    first = std::max(first, walk.FirstAtLeast(low));
    last = std::min(last, walk.LastAtMost(high));
  }

  if (first > last) return;
  // Offset(i) is the quotient of 2 i minor + major - 1 by 2 major: found
  // once for the first step, then carried along without a division.
  const std::int64_t divisor = 2 * walk.major;
  const std::int64_t numerator = 2 * first * walk.minor + walk.major - 1;
  std::int64_t offset = numerator / divisor;
  std::int64_t remainder = numerator % divisor;
  for (std::int64_t i = first; i <= last; ++i) {
    const int a = static_cast<int>(a0 + aSign * i);
    const int b = static_cast<int>(b0 + bSign * offset);
    if (xMajor) {
      Set(a, b);
    } else {
      Set(b, a);
    }
    remainder += 2 * walk.minor;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++offset;
    }
  }
}

}  // namespace drawdown
