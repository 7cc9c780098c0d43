// The default font: 8 x 8 bitmap glyphs drawn for this program, and text
// written with them into a raster.
//
// Where the text goes. A text of n characters fills a box 8n long and 8
// high. Laid out horizontally, (u, v) within the box runs u = 0..8n-1 along
// the text and v = 0..7 from the top of the glyphs down; the anchor (x, y)
// sits at
//   u: 0 for left justification (the text begins at x),
//      4n for centre (columns x-4n .. x+4n-1);
//   v: 7 for bottom justification (rows y-7 .. y, the lower edge at y),
//      4 for centre (rows y-4 .. y+3).
// Vertical text is the same box turned 90 degrees counter-clockwise, so that
// it reads upwards: cell (u, v) lands at column x + (v - v_anchor) and row
// y - (u - u_anchor). Left then means the text begins at y and runs up
// (rows y-8n+1 .. y); centre along its length means rows y-4n+1 .. y+4n;
// bottom puts the lower edge of the glyphs at column x (columns x-7 .. x);
// centre puts them on columns x-4 .. x+3.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/raster.h"

namespace drawdown {

// One glyph, top row first; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// Printable ASCII (32..126) and code 22, the solid bar over the lower half
// of the cell that marks wells; every other code shares one hollow box.
const Glyph& GlyphOf(char code);

struct TextPlacement {
  int direction = 0;   // 0 horizontal, 1 vertical (reading upwards)
  int horizontal = 0;  // 0 left, 1 centre
  int vertical = 0;    // 0 bottom, 1 centre
};

// The pixels a text covers, as a rectangle on the raster's axes.
struct TextBox {
  int left;
  int top;
  int width;
  int height;
};

TextBox TextBoxOf(int x, int y, int length, const TextPlacement& placement);

// Draws the set pixels of the glyphs; other values of direction and
// justification are taken as 0. Pixels off the raster are clipped.
void DrawText(Raster& raster, int x, int y, std::string_view text, const TextPlacement& placement);

}  // namespace drawdown
