// The picture of one screen: 640 x 480 pixels, each either in the drawing
// colour or in the background colour. Pixel (0,0) is the top left corner.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace drawdown {

class Raster {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  // Bytes in one row: eight pixels to a byte.
  static constexpr int kRowBytes = kWidth / 8;

  // Every pixel back to the background.
  void Clear();
  // Sets one pixel; a pixel off the raster is ignored.
  void Set(int x, int y);
  // Whether the pixel is set; false off the raster. (Defined here, like
  // SetCount: only the tests ask, so the program carries neither.)
  bool At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    return (bits_[ByteOf(x, y)] & BitOf(x)) != 0;
  }
  // The Bresenham line from (x0, y0) to (x1, y1), both end points included,
  // clipped at the edges: exactly the on-raster pixels of the unclipped line,
  // found without walking the off-raster part.
  void Line(int x0, int y0, int x1, int y1);
  // How many pixels are set.
  int SetCount() const {
    int count = 0;
    for (const std::uint8_t byte : bits_) count += std::popcount(byte);
    return count;
  }
  // Row y (0..kHeight-1), kRowBytes bytes: pixel x is bit 7 - x % 8 of byte
  // x / 8, 1 drawn and 0 background, the leftmost pixel in the high bit, as
  // in a row of a 1-bit PNG picture.
  const std::uint8_t* Row(int y) const { return &bits_[static_cast<std::size_t>(y) * kRowBytes]; }

 private:
  // x and y on the raster: shifts and masks, as every pixel drawn comes here.
  static std::size_t ByteOf(int x, int y) {
    return static_cast<std::size_t>(y) * kRowBytes + (static_cast<std::size_t>(x) >> 3);
  }
  static std::uint8_t BitOf(int x) { return static_cast<std::uint8_t>(0x80U >> (x & 7)); }

  // Zeroed at construction: a new raster is blank, and needs no heap.
  std::array<std::uint8_t, static_cast<std::size_t>(kRowBytes) * kHeight> bits_{};
};

}  // namespace drawdown
