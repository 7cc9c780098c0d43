/*
 * Checks a one-bit raster of 640 x 480 pixels, chiefly the lines it draws, against a plain walk
 * that visits each point of the whole line and leaves it to Set to drop those outside. Fixed and
 * random segments go through both and the two rasters are compared pixel by pixel. Small cases
 * with results worked out by hand check counts, edges, the byte layout of rows and clearing
 * without that walk.
 */
#include "gfx/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

namespace drawdown {
namespace {

// The textbook incremental Bresenham, walked over the whole unclipped line.
Raster ReferenceLine(int x0, int y0, int x1, int y1) {
  Raster raster;
  // The walk steps along the longer axis, a, so da >= db and no gaps arise; for a steep line the
  // coordinates are swapped here and swapped back at Set.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  int a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
  const int da = std::abs(a1 - a0), db = std::abs(b1 - b0);
  const int sa = a1 >= a0 ? 1 : -1, sb = b1 >= b0 ? 1 : -1;
  // The sign tells whether the line has passed the midpoint between two pixels; at exactly 0 b
  // stays. From (0,0) to (4,2) the error at each test is 0, 4, 0, 4, 0, so b rises after the
  // second and fourth pixels.
  long error = 2L * db - da;
  // Both ends are included, so a line of da = 0 still sets its one pixel.
  for (int i = 0, b = b0; i <= da; ++i) {
    const int a = a0 + sa * i;
    steep ? raster.Set(b, a) : raster.Set(a, b);
    if (error > 0) {
      b += sb;
      error -= 2L * da;
    }
    error += 2L * db;
  }
  return raster;
}

// Differences are counted and reported once, as a wrong line could otherwise print thousands of
// failures.
void ExpectSame(const Raster& actual, const Raster& expected, const std::string& what) {
  int differing = 0;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) differing += actual.At(x, y) != expected.At(x, y);
  }
  EXPECT_EQ(differing, 0) << what;
}

// The order of the ends matters, since a tie stays on the start's side: (0,0) to (4,2) sets (1,0),
// but the reverse sets (1,1).
struct LineCase {
  int x0, y0, x1, y1;
};

TEST(RasterLine, MatchesTheUnclippedBresenhamLine) {
  const LineCase cases[] = {
      {10, 10, 10, 10},
      {10, 10, 20, 10},
      {20, 10, 10, 10},
      {10, 10, 10, 30},
      {10, 30, 10, 10},
      {0, 0, 639, 479},
      {639, 0, 0, 479},
      {5, 7, 300, 9},
      {5, 7, 9, 300},
      {300, 9, 5, 7},
      {-50, 240, 700, 240},
      {320, -50, 320, 900},
      {-100, -100, 700, 500},
      {-32768, -32768, 32767, 32767},
      {-32768, 240, 32767, 241},
      {100, -32768, 101, 32767},
      {32767, -32768, -32768, 32767},
      {-5, -5, -1, -100},
      {700, 10, 900, 400},
      {-30000, 470, 30000, 480},
      {639, 479, 639, 479},
      {640, 480, 640, 480},
      {-1, 0, 0, -1},
      {630, 470, 650, 490},
      {0, 479, 639, 478},
  };
  for (const LineCase& c : cases) {
    Raster raster;
    raster.Line(c.x0, c.y0, c.x1, c.y1);
    ExpectSame(raster, ReferenceLine(c.x0, c.y0, c.x1, c.y1),
               "line " + std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " +
                   std::to_string(c.x1) + "," + std::to_string(c.y1));
  }
}

TEST(RasterLine, MatchesTheUnclippedLineForRandomSegments) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> anywhere(-32768, 32767);
  std::uniform_int_distribution<int> near(-200, 840);
  for (int n = 0; n < 400; ++n) {
    // Ends from the full 16-bit range test long clipped lines; the near range gives more segments
    // that start or end on the raster.
    auto& pick = n % 2 == 0 ? anywhere : near;
    const LineCase c{pick(random), pick(random), pick(random), pick(random)};
    Raster raster;
    raster.Line(c.x0, c.y0, c.x1, c.y1);
    ExpectSame(raster, ReferenceLine(c.x0, c.y0, c.x1, c.y1), "random line " + std::to_string(n));
  }
}

TEST(RasterLine, SetsBothEndPointsAndStepsAlongTheMajorAxis) {
  Raster raster;
  raster.Line(0, 0, 4, 2);
  const bool expected[3][5] = {{1, 1, 0, 0, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 1}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(raster.At(x, y), expected[y][x]) << x << "," << y;
  }
  EXPECT_EQ(raster.SetCount(), 5);

  Raster steep;
  steep.Line(3, 100, 5, 0);
  // A hundred steps in y, plus the starting pixel.
  EXPECT_EQ(steep.SetCount(), 101);
  EXPECT_TRUE(steep.At(3, 100));
  EXPECT_TRUE(steep.At(5, 0));
}

TEST(RasterLine, ClipsSilentlyAtEveryEdge) {
  Raster raster;
  raster.Line(-10, 5, 1000, 5);
  raster.Line(7, -10, 7, 1000);
  // The two lines cross at (7,5), which counts once.
  EXPECT_EQ(raster.SetCount(), 640 + 480 - 1);
  EXPECT_TRUE(raster.At(0, 5));
  EXPECT_TRUE(raster.At(639, 5));
  EXPECT_TRUE(raster.At(7, 479));

  Raster off;
  // These lines run just above, just left of and from one column right of the raster, so a clip
  // off by one would set pixels.
  off.Line(-32768, -5, 32767, -5);
  off.Line(-3, -32768, -3, 32767);
  off.Line(640, 0, 32767, 479);
  off.Set(-1, 0);
  off.Set(0, 480);
  EXPECT_EQ(off.SetCount(), 0);
  EXPECT_FALSE(off.At(-1, 0));
}

// A 1-bit PNG row: eight pixels to a byte, the leftmost in the high bit. The
// expected bytes are written out by hand from that layout, at the edges of
// bytes, of rows and of the raster; every other byte of every row stays 0.
TEST(Raster, RowHoldsEachPixelInItsBitOfItsByte) {
  struct PixelCase {
    int x, y;
    int byte;
    std::uint8_t bits;
  };
  // Pixel 639 is 79 * 8 + 7, hence the lowest bit of byte 79.
  const PixelCase cases[] = {
      {0, 0, 0, 0x80}, {7, 1, 0, 0x01}, {8, 240, 1, 0x80}, {639, 479, 79, 0x01}};
  for (const PixelCase& c : cases) {
    Raster raster;
    raster.Set(c.x, c.y);
    int differing = 0;
    for (int y = 0; y < Raster::kHeight; ++y) {
      const std::uint8_t* row = raster.Row(y);
      for (int i = 0; i < 80; ++i) differing += row[i] != (y == c.y && i == c.byte ? c.bits : 0);
    }
    EXPECT_EQ(differing, 0) << "pixel " << c.x << "," << c.y;
    EXPECT_EQ(raster.Row(c.y)[c.byte], c.bits) << "pixel " << c.x << "," << c.y;
  }
}

TEST(Raster, ClearEmptiesIt) {
  Raster raster;
  // The diagonal touches each row and column, so a row left uncleared would show in the count.
  raster.Line(0, 0, 639, 479);
  raster.Clear();
  EXPECT_EQ(raster.SetCount(), 0);
}

}  // namespace
}  // namespace drawdown
