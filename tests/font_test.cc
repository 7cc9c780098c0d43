#include "gfx/font.h"

#include <gtest/gtest.h>

#include <set>

namespace drawdown {
namespace {

constexpr TextPlacement kHorizontalLeftBottom{0, 0, 0};
constexpr TextPlacement kVerticalLeftBottom{1, 0, 0};

bool Bit(const Glyph& glyph, int column, int row) { return (glyph[row] & (0x80 >> column)) != 0; }

// Whether the cell whose glyph-top-left pixel is (x, y) shows `glyph`
// upright (direction 0) or turned counter-clockwise (1: the glyph's top
// row runs up the column x, its first column along the row y).
bool CellShows(const Raster& raster, int x, int y, int direction, const Glyph& glyph) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const bool set =
          direction == 0 ? raster.At(x + column, y + row) : raster.At(x + row, y - column);
      if (set != Bit(glyph, column, row)) return false;
    }
  }
  return true;
}

TEST(Font, GlyphsAreDistinctAndCodesOutsideTheSetShareTheFallback) {
  std::set<Glyph> seen;
  for (int code = 33; code <= 126; ++code) {
    const Glyph& glyph = GlyphOf(static_cast<char>(code));
    EXPECT_NE(glyph, Glyph{}) << "blank glyph for " << code;
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << code << " repeats another";
    for (int row = 0; row < 8; ++row) EXPECT_EQ(glyph[row] & 0x01, 0) << code << " fills column 7";
  }
  EXPECT_EQ(GlyphOf(' '), Glyph{});
  EXPECT_EQ(GlyphOf('\0'), GlyphOf('\x7f'));
  EXPECT_EQ(GlyphOf('\x01'), GlyphOf(static_cast<char>(200)));
  EXPECT_FALSE(seen.count(GlyphOf('\0')));
}

TEST(Font, CodeTwentyTwoIsASolidBarOverTheLowerHalf) {
  EXPECT_EQ(GlyphOf('\x16'), (Glyph{0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}));
}

TEST(Font, TextBoxForEveryDirectionAndJustification) {
  struct Case {
    TextPlacement placement;
    int left, top, width, height;
  };
  // Three characters anchored at (100, 50).
  const Case cases[] = {
      {{0, 0, 0}, 100, 43, 24, 8},  // begins at x, lower edge at y
      {{0, 1, 0}, 88, 43, 24, 8},   // centred on x
      {{0, 0, 1}, 100, 46, 24, 8},  // rows y-4 .. y+3
      {{0, 1, 1}, 88, 46, 24, 8},
      {{1, 0, 0}, 93, 27, 8, 24},  // begins at y reading up, lower edge at column x
      {{1, 1, 0}, 93, 39, 8, 24},  // rows y-11 .. y+12
      {{1, 0, 1}, 96, 27, 8, 24},  // columns x-4 .. x+3
      {{1, 1, 1}, 96, 39, 8, 24},
  };
  for (const Case& c : cases) {
    const TextBox box = TextBoxOf(100, 50, 3, c.placement);
    const std::string what = "direction " + std::to_string(c.placement.direction) + " justify " +
                             std::to_string(c.placement.horizontal) + "," +
                             std::to_string(c.placement.vertical);
    EXPECT_EQ(box.left, c.left) << what;
    EXPECT_EQ(box.top, c.top) << what;
    EXPECT_EQ(box.width, c.width) << what;
    EXPECT_EQ(box.height, c.height) << what;

    // Bars fill the lower half of every cell: the drawn pixels are the lower
    // half of the box, which pins the box and the glyph orientation at once.
    Raster raster;
    DrawText(raster, 100, 50, "\x16\x16\x16", c.placement);
    EXPECT_EQ(raster.SetCount(), 3 * 32) << what;
    const bool vertical = c.placement.direction == 1;
    for (int y = box.top; y < box.top + box.height; ++y) {
      for (int x = box.left; x < box.left + box.width; ++x) {
        const bool lowerHalf = vertical ? x >= box.left + 4 : y >= box.top + 4;
        EXPECT_EQ(raster.At(x, y), lowerHalf) << what << " at " << x << "," << y;
      }
    }
  }
}

TEST(Font, HorizontalTextIsUprightLeftToRight) {
  Raster raster;
  DrawText(raster, 100, 50, "Ag", kHorizontalLeftBottom);
  EXPECT_TRUE(CellShows(raster, 100, 43, 0, GlyphOf('A')));
  EXPECT_TRUE(CellShows(raster, 108, 43, 0, GlyphOf('g')));
}

TEST(Font, VerticalTextIsTurnedCounterClockwiseAndReadsUpwards) {
  Raster raster;
  DrawText(raster, 100, 50, "Ag", kVerticalLeftBottom);
  // 'A' from row 50 up, its top at the left column 93; 'g' above it.
  EXPECT_TRUE(CellShows(raster, 93, 50, 1, GlyphOf('A')));
  EXPECT_TRUE(CellShows(raster, 93, 42, 1, GlyphOf('g')));
  // The apex of the 'A' points left (column 93), its feet right (column 99).
  EXPECT_TRUE(raster.At(93, 48));
  EXPECT_FALSE(raster.At(99, 48));
  EXPECT_TRUE(raster.At(99, 49));
  EXPECT_FALSE(raster.At(93, 49));
}

TEST(Font, TextClipsAtTheEdges) {
  Raster raster;
  DrawText(raster, -4, 3, "\x16", kHorizontalLeftBottom);  // rows 0..3, columns -4..3
  EXPECT_EQ(raster.SetCount(), 16);
  DrawText(raster, 30000, 30000, "ABC", kHorizontalLeftBottom);
  EXPECT_EQ(raster.SetCount(), 16);
}

}  // namespace
}  // namespace drawdown
