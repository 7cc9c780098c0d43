#include "gfx/recording_surface.h"

namespace drawdown {

std::string ToString(const Operation& operation) {
  const auto pair = [&](const char* name) {
    return std::string(name) + "(" + std::to_string(operation.a) + ", " +
           std::to_string(operation.b) + ")";
  };
  switch (operation.kind) {
    case Operation::Kind::kInitGraph:
      return "InitGraph()";
    case Operation::Kind::kMoveTo:
      return pair("MoveTo");
    case Operation::Kind::kLineTo:
      return pair("LineTo");
    case Operation::Kind::kSetTextJustify:
      return pair("SetTextJustify");
    case Operation::Kind::kSetTextStyle:
      return "SetTextStyle(" + std::to_string(operation.a) + ", " + std::to_string(operation.b) +
             ", " + std::to_string(operation.c) + ")";
    case Operation::Kind::kOutTextXY:
      return "OutTextXY(" + std::to_string(operation.a) + ", " + std::to_string(operation.b) +
             ", \"" + operation.text + "\")";
    case Operation::Kind::kCloseGraph:
      return "CloseGraph()";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const Operation& operation) {
  return out << ToString(operation);
}

Operation MoveToOp(int x, int y) { return {.kind = Operation::Kind::kMoveTo, .a = x, .b = y}; }
Operation LineToOp(int x, int y) { return {.kind = Operation::Kind::kLineTo, .a = x, .b = y}; }
Operation TextStyleOp(int font, int direction, int size) {
  return {.kind = Operation::Kind::kSetTextStyle, .a = font, .b = direction, .c = size};
}
Operation JustifyOp(int horizontal, int vertical) {
  return {.kind = Operation::Kind::kSetTextJustify, .a = horizontal, .b = vertical};
}
Operation TextOp(int x, int y, std::string text) {
  return {.kind = Operation::Kind::kOutTextXY, .a = x, .b = y, .text = std::move(text)};
}

void RecordingSurface::InitGraph() { operations_.push_back({.kind = Operation::Kind::kInitGraph}); }
void RecordingSurface::MoveTo(Integer x, Integer y) { operations_.push_back(MoveToOp(x, y)); }
void RecordingSurface::LineTo(Integer x, Integer y) { operations_.push_back(LineToOp(x, y)); }
void RecordingSurface::SetTextStyle(Integer font, Integer direction, Integer size) {
  operations_.push_back(TextStyleOp(font, direction, size));
}
void RecordingSurface::SetTextJustify(Integer horizontal, Integer vertical) {
  operations_.push_back(JustifyOp(horizontal, vertical));
}
void RecordingSurface::OutTextXY(Integer x, Integer y, std::string_view text) {
  operations_.push_back(TextOp(x, y, std::string(text)));
}
void RecordingSurface::CloseGraph() {
  operations_.push_back({.kind = Operation::Kind::kCloseGraph});
}

char RecordingSurface::ReadKey() {
  if (keys_.empty()) return 'q';
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace drawdown
