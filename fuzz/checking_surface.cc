#include "checking_surface.h"

#include "fuzz_checks.h"

namespace drawdown::fuzz {

void CheckingSurface::ExpectOpen() const { Expect(open_, "drawing on a closed surface"); }

void CheckingSurface::InitGraph() {
  Expect(!open_, "a surface opened twice");
  open_ = true;
  ++screensOpened_;
  direction_ = kHorizontal;
  horizontal_ = kLeftText;
  vertical_ = kBottomText;
}

Integer CheckingSurface::GetMaxX() {
  ExpectOpen();
  return 639;
}

Integer CheckingSurface::GetMaxY() {
  ExpectOpen();
  return 479;
}

void CheckingSurface::MoveTo(Integer, Integer) { ExpectOpen(); }
void CheckingSurface::LineTo(Integer, Integer) { ExpectOpen(); }

void CheckingSurface::SetTextStyle(Integer font, Integer direction, Integer size) {
  ExpectOpen();
  Expect(font == 0 && size == 1, "a font other than the default one at size 1");
  Expect(direction == kHorizontal || direction == kVertical, "an unknown text direction");
  direction_ = direction;
}

void CheckingSurface::SetTextJustify(Integer horizontal, Integer vertical) {
  ExpectOpen();
  Expect(horizontal == kLeftText || horizontal == kCentreText, "an unknown justification");
  Expect(vertical == kBottomText || vertical == kCentreText, "an unknown justification");
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void CheckingSurface::OutTextXY(Integer, Integer, std::string_view) { ExpectOpen(); }

// Every plot routine leaves the default text style and justification behind,
// so a screen ends with them.
void CheckingSurface::CloseGraph() {
  ExpectOpen();
  Expect(direction_ == kHorizontal, "a screen left with vertical text");
  Expect(horizontal_ == kLeftText && vertical_ == kBottomText, "a screen left justified");
  open_ = false;
  ++screensClosed_;
}

void CheckingSurface::CheckCompleteRun() const {
  Expect(!open_ && screensOpened_ == screensClosed_, "a screen left open");
}

}  // namespace drawdown::fuzz
