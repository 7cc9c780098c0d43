// The drawing state every surface shares: the raster, the current position,
// the text style and the justification. Surfaces forward their drawing
// operations here.
#pragma once

#include <string_view>

#include "gfx/font.h"
#include "gfx/raster.h"
#include "model/real.h"

namespace drawdown {

class Canvas {
 public:
  // A blank raster, the position at (0, 0), horizontal text, left/bottom.
  void Begin();
  void MoveTo(Integer x, Integer y);
  // Draws from the current position to (x, y), which becomes current.
  void LineTo(Integer x, Integer y);
  // Only the default 8 x 8 font exists: every font and size draws with it.
  void SetTextStyle(Integer font, Integer direction, Integer size);
  void SetTextJustify(Integer horizontal, Integer vertical);
  // Leaves the current position where it was.
  void OutTextXY(Integer x, Integer y, std::string_view text);

  const Raster& raster() const { return raster_; }

 private:
  Raster raster_;
  int x_ = 0;
  int y_ = 0;
  TextPlacement placement_;
};

}  // namespace drawdown
