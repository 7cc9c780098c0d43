#include "report/colour_ramp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace drawdown {
namespace {

// Nine evenly spaced samples of the viridis ramp (perceptually uniform, its
// lightness rising steadily), as 8-bit sRGB; between them linear.
constexpr std::array<std::array<int, 3>, 9> kRamp = {{
    {0x44, 0x01, 0x54},
    {0x47, 0x2D, 0x7B},
    {0x3B, 0x52, 0x8B},
    {0x2C, 0x72, 0x8E},
    {0x21, 0x90, 0x8C},
    {0x27, 0xAD, 0x81},
    {0x5D, 0xC8, 0x63},
    {0xAA, 0xDC, 0x32},
    {0xFD, 0xE7, 0x25},
}};

double Mix(int from, int to, double f) { return (from + (to - from) * f) / 255.0; }

}  // namespace

Colour RampColour(double t) {
  const double position = std::clamp(t, 0.0, 1.0) * static_cast<double>(kRamp.size() - 1);
  const auto low = std::min(static_cast<std::size_t>(position), kRamp.size() - 2);
  const double f = position - static_cast<double>(low);
  const auto& a = kRamp[low];
  const auto& b = kRamp[low + 1];
  return Colour{Mix(a[0], b[0], f), Mix(a[1], b[1], f), Mix(a[2], b[2], f)};
}

// High drawdown dark: the cones of the wells stand out and the wide area of
// little drawdown stays light.
Colour BandColour(int band, int bandCount) {
  if (bandCount <= 1) return RampColour(1.0);
  return RampColour(1.0 - static_cast<double>(band) / (bandCount - 1));
}

}  // namespace drawdown
