// A surface for tests: remembers every operation called and draws them on a
// canvas, into a 640 x 480 raster like the real surface.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/raster.h"
#include "gfx/surface.h"

namespace drawdown {

struct Operation {
  enum class Kind {
    kInitGraph,
    kMoveTo,
    kLineTo,
    kSetTextStyle,
    kSetTextJustify,
    kOutTextXY,
    kCloseGraph
  };

  Kind kind;
  // MoveTo/LineTo/OutTextXY: x, y; SetTextStyle: font, direction, size;
  // SetTextJustify: horizontal, vertical.
  int a = 0;
  int b = 0;
  int c = 0;
  std::string text;  // OutTextXY only

  bool operator==(const Operation&) const = default;
};

// E.g. "LineTo(54, 441)" or "OutTextXY(11, 441, \"  0.0\")".
std::string ToString(const Operation& operation);
std::ostream& operator<<(std::ostream& out, const Operation& operation);

// Shorthands for expected operation lists.
Operation MoveToOp(int x, int y);
Operation LineToOp(int x, int y);
Operation TextStyleOp(int font, int direction, int size);
Operation JustifyOp(int horizontal, int vertical);
Operation TextOp(int x, int y, std::string text);

class RecordingSurface final : public Surface {
 public:
  explicit RecordingSurface(Integer maxX = 639, Integer maxY = 479) : maxX_(maxX), maxY_(maxY) {}

  const std::vector<Operation>& operations() const { return operations_; }
  // The picture drawn since the last InitGraph. It is 640 x 480 whatever
  // maxX and maxY were given; what lies beyond is clipped.
  const Raster& raster() const { return canvas_.raster(); }
  void ClearOperations() { operations_.clear(); }

  void InitGraph() override;
  Integer GetMaxX() override { return maxX_; }
  Integer GetMaxY() override { return maxY_; }
  void MoveTo(Integer x, Integer y) override;
  void LineTo(Integer x, Integer y) override;
  void SetTextStyle(Integer font, Integer direction, Integer size) override;
  void SetTextJustify(Integer horizontal, Integer vertical) override;
  void OutTextXY(Integer x, Integer y, std::string_view text) override;
  void CloseGraph() override;

 private:
  Integer maxX_;
  Integer maxY_;
  std::vector<Operation> operations_;
  Canvas canvas_;
};

}  // namespace drawdown
