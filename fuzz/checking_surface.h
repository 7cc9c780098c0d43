// A surface for fuzzing: draws on a canvas as the real surface does but
// records nothing, so a run of many screens stays cheap, and checks the rules
// every caller of the surface keeps.
#pragma once

#include <string_view>

#include "gfx/canvas.h"
#include "gfx/surface.h"

namespace drawdown::fuzz {

class CheckingSurface final : public Surface {
 public:
  // Forgets the previous run (the canvas is cleared as each screen opens).
  void Reset();
  // After a run of `times` evaluation times that ended normally: the mesh
  // screen and one screen per time were each opened and closed again.
  void CheckCompleteRun(int times) const;

  void InitGraph() override;
  Integer GetMaxX() override;
  Integer GetMaxY() override;
  void MoveTo(Integer x, Integer y) override;
  void LineTo(Integer x, Integer y) override;
  void SetTextStyle(Integer font, Integer direction, Integer size) override;
  void SetTextJustify(Integer horizontal, Integer vertical) override;
  void OutTextXY(Integer x, Integer y, std::string_view text) override;
  void CloseGraph() override;

 private:
  void ExpectOpen() const;

  Canvas canvas_;
  bool open_ = false;
  int screensOpened_ = 0;
  int screensClosed_ = 0;
  Integer direction_ = kHorizontal;
  Integer horizontal_ = kLeftText;
  Integer vertical_ = kBottomText;
};

}  // namespace drawdown::fuzz
