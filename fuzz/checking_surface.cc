#include "checking_surface.h"

#include "fuzz_checks.h"

namespace drawdown::fuzz {

void CheckingSurface::Reset() {
  open_ = false;
  screensOpened_ = 0;
  screensClosed_ = 0;
}

void CheckingSurface::ExpectOpen() const { Expect(open_, "drawing on a closed surface"); }

void CheckingSurface::InitGraph() {
  Expect(!open_, "a surface opened twice");
  open_ = true;
  ++screensOpened_;
  canvas_.InitGraph();
  direction_ = kHorizontal;
  horizontal_ = kLeftText;
  vertical_ = kBottomText;
}

Integer CheckingSurface::GetMaxX() {
  ExpectOpen();
  return canvas_.GetMaxX();
}

Integer CheckingSurface::GetMaxY() {
  ExpectOpen();
  return canvas_.GetMaxY();
}

void CheckingSurface::MoveTo(Integer x, Integer y) {
  ExpectOpen();
  canvas_.MoveTo(x, y);
}

void CheckingSurface::LineTo(Integer x, Integer y) {
  ExpectOpen();
  canvas_.LineTo(x, y);
}

void CheckingSurface::SetTextStyle(Integer font, Integer direction, Integer size) {
  ExpectOpen();
  Expect(font == 0 && size == 1, "a font other than the default one at size 1");
  Expect(direction == kHorizontal || direction == kVertical, "an unknown text direction");
  direction_ = direction;
  canvas_.SetTextStyle(font, direction, size);
}

void CheckingSurface::SetTextJustify(Integer horizontal, Integer vertical) {
  ExpectOpen();
  Expect(horizontal == kLeftText || horizontal == kCentreText, "an unknown justification");
  Expect(vertical == kBottomText || vertical == kCentreText, "an unknown justification");
  horizontal_ = horizontal;
  vertical_ = vertical;
  canvas_.SetTextJustify(horizontal, vertical);
}

void CheckingSurface::OutTextXY(Integer x, Integer y, std::string_view text) {
  ExpectOpen();
  canvas_.OutTextXY(x, y, text);
}

// Every plot routine leaves the default text style and justification behind,
// so a screen ends with them.
void CheckingSurface::CloseGraph() {
  ExpectOpen();
  Expect(direction_ == kHorizontal, "a screen left with vertical text");
  Expect(horizontal_ == kLeftText && vertical_ == kBottomText, "a screen left justified");
  open_ = false;
  ++screensClosed_;
}

void CheckingSurface::CheckCompleteRun(int times) const {
  Expect(!open_ && screensOpened_ == screensClosed_, "a screen left open");
  Expect(screensClosed_ == 1 + times, "not one screen for the mesh and one for each time");
}

}  // namespace drawdown::fuzz
