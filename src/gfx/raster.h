// The picture of one screen: 640 x 480 pixels, each either in the drawing
// colour or in the background colour. Pixel (0,0) is the top left corner.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace drawdown {

class Raster {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Raster() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

  // Every pixel back to the background.
  void Clear();
  // Sets one pixel; a pixel off the raster is ignored.
  void Set(int x, int y);
  // Whether the pixel is set; false off the raster. (Defined here, like
  // SetCount: only the tests ask, so the program carries neither.)
  bool At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    return pixels_[static_cast<std::size_t>(y) * kWidth + x] != 0;
  }
  // The Bresenham line from (x0, y0) to (x1, y1), both end points included,
  // clipped at the edges: exactly the on-raster pixels of the unclipped line,
  // found without walking the off-raster part.
  void Line(int x0, int y0, int x1, int y1);
  // How many pixels are set.
  int SetCount() const { return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), 1)); }
  // One row, kWidth bytes of 0 (background) or 1 (drawn).
  const std::uint8_t* Row(int y) const { return &pixels_[static_cast<std::size_t>(y) * kWidth]; }

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace drawdown
