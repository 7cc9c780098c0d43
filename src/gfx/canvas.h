// The surface that draws into a picture in memory and shows it nowhere: the
// raster, the current position, the text style and the justification. Every
// other surface (the platform's, the tests') wraps one and leaves the
// drawing to it.
#pragma once

#include <string_view>

#include "gfx/font.h"
#include "gfx/raster.h"
#include "gfx/surface.h"
#include "model/real.h"

namespace drawdown {

class Canvas final : public Surface {
 public:
  // A blank raster, the position at (0, 0), horizontal text, left/bottom.
  // Never fails.
  void InitGraph() override;
  // The raster's largest coordinates, 639 and 479.
  Integer GetMaxX() override;
  Integer GetMaxY() override;
  void MoveTo(Integer x, Integer y) override;
  // Draws from the current position to (x, y), which becomes current.
  void LineTo(Integer x, Integer y) override;
  // Only the default 8 x 8 font exists: every font and size draws with it.
  void SetTextStyle(Integer font, Integer direction, Integer size) override;
  void SetTextJustify(Integer horizontal, Integer vertical) override;
  // Leaves the current position where it was.
  void OutTextXY(Integer x, Integer y, std::string_view text) override;
  // The picture stays as drawn until the next InitGraph.
  void CloseGraph() override {}

  const Raster& raster() const { return raster_; }

 private:
  Raster raster_;
  int x_ = 0;
  int y_ = 0;
  TextPlacement placement_;
};

}  // namespace drawdown
