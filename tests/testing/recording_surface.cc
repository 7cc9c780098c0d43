/*
 * Lists the drawing calls made on a surface and hands them on to canvas_, except CloseGraph, which
 * is only listed. The recorder and the tests build their operations with the same functions, so a
 * call and its expectation compare field by field. ToString turns an operation back into the call
 * it stands for.
 */
#include "testing/recording_surface.h"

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
  // Reached only by a kind outside the cases. With no default above, a compiler can warn when a
  // new kind is left out.
  return "?";
}

// GoogleTest prints operations through this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Operation& operation) {
  return out << ToString(operation);
}

namespace {

// Fields a kind does not use stay 0 or empty, so they cannot make two equal calls differ.
Operation Make(Operation::Kind kind, int a = 0, int b = 0, int c = 0, std::string text = {}) {
  Operation operation{kind, a, b, c, std::move(text)};
  return operation;
}

}  // namespace

Operation MoveToOp(int x, int y) { return Make(Operation::Kind::kMoveTo, x, y); }
Operation LineToOp(int x, int y) { return Make(Operation::Kind::kLineTo, x, y); }
Operation TextStyleOp(int font, int direction, int size) {
  return Make(Operation::Kind::kSetTextStyle, font, direction, size);
}
Operation JustifyOp(int horizontal, int vertical) {
  return Make(Operation::Kind::kSetTextJustify, horizontal, vertical);
}
Operation TextOp(int x, int y, std::string text) {
  return Make(Operation::Kind::kOutTextXY, x, y, 0, std::move(text));
}

// Here and in the calls below the operation is listed first, so it stays on record even if the
// canvas throws.
void RecordingSurface::InitGraph() {
  operations_.push_back(Make(Operation::Kind::kInitGraph));
  canvas_.InitGraph();
}
void RecordingSurface::MoveTo(Integer x, Integer y) {
  operations_.push_back(MoveToOp(x, y));
  canvas_.MoveTo(x, y);
}
void RecordingSurface::LineTo(Integer x, Integer y) {
  operations_.push_back(LineToOp(x, y));
  canvas_.LineTo(x, y);
}
void RecordingSurface::SetTextStyle(Integer font, Integer direction, Integer size) {
  operations_.push_back(TextStyleOp(font, direction, size));
  canvas_.SetTextStyle(font, direction, size);
}
void RecordingSurface::SetTextJustify(Integer horizontal, Integer vertical) {
  operations_.push_back(JustifyOp(horizontal, vertical));
  canvas_.SetTextJustify(horizontal, vertical);
}
void RecordingSurface::OutTextXY(Integer x, Integer y, std::string_view text) {
  // Copied into a string, since the view may not outlast the call while the list does.
  operations_.push_back(TextOp(x, y, std::string(text)));
  canvas_.OutTextXY(x, y, text);
}
void RecordingSurface::CloseGraph() { operations_.push_back(Make(Operation::Kind::kCloseGraph)); }

}  // namespace drawdown
