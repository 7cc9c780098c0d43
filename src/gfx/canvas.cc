#include "gfx/canvas.h"

namespace drawdown {

void Canvas::InitGraph() {
  raster_.Clear();
  x_ = 0;
  y_ = 0;
  placement_ = TextPlacement{};
}

Integer Canvas::GetMaxX() { return Raster::kWidth - 1; }

Integer Canvas::GetMaxY() { return Raster::kHeight - 1; }

void Canvas::MoveTo(Integer x, Integer y) {
  x_ = x;
  y_ = y;
}

void Canvas::LineTo(Integer x, Integer y) {
  raster_.Line(x_, y_, x, y);
  x_ = x;
  y_ = y;
}

void Canvas::SetTextStyle(Integer, Integer direction, Integer) { placement_.direction = direction; }

void Canvas::SetTextJustify(Integer horizontal, Integer vertical) {
  placement_.horizontal = horizontal;
  placement_.vertical = vertical;
}

void Canvas::OutTextXY(Integer x, Integer y, std::string_view text) {
  DrawText(raster_, x, y, text, placement_);
}

}  // namespace drawdown
