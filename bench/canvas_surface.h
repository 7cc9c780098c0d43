// A surface that draws on an in-memory canvas and shows nothing, and a
// keyboard whose every key is an ordinary one: the screens' drawing cost
// without a window or a file.
#pragma once

#include <string_view>

#include "gfx/canvas.h"
#include "gfx/surface.h"

namespace drawdown::bench {

class CanvasSurface final : public Surface, public Keyboard {
 public:
  const Raster& raster() const { return canvas_.raster(); }

  void InitGraph() override { canvas_.Begin(); }
  Integer GetMaxX() override { return Raster::kWidth - 1; }
  Integer GetMaxY() override { return Raster::kHeight - 1; }
  void MoveTo(Integer x, Integer y) override { canvas_.MoveTo(x, y); }
  void LineTo(Integer x, Integer y) override { canvas_.LineTo(x, y); }
  void SetTextStyle(Integer font, Integer direction, Integer size) override {
    canvas_.SetTextStyle(font, direction, size);
  }
  void SetTextJustify(Integer horizontal, Integer vertical) override {
    canvas_.SetTextJustify(horizontal, vertical);
  }
  void OutTextXY(Integer x, Integer y, std::string_view text) override {
    canvas_.OutTextXY(x, y, text);
  }
  void CloseGraph() override {}

  bool KeyPressed() override { return true; }
  char ReadKey() override { return 'q'; }

 private:
  Canvas canvas_;
};

// Makes `surface` the active surface and keyboard.
void UseCanvasSurface(CanvasSurface& surface);

}  // namespace drawdown::bench
