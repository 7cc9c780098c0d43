#include "plot/labels.h"

#include "gfx/surface.h"
#include "plot/frame_geometry.h"
#include "plot/number_text.h"
#include "plot/plot_frame.h"
#include "plot/world_drawing.h"

namespace drawdown {
namespace {

// Centres `text` on (x, y) and returns to left/bottom.
void OutCentred(Integer x, Integer y, std::string_view text) {
  Surface& surface = ActiveSurface();
  surface.SetTextJustify(kCentreText, kCentreText);
  surface.OutTextXY(x, y, text);
  surface.SetTextJustify(kLeftText, kBottomText);
}

}  // namespace

void OutNumberWorld(Real x, Real y, Real value, Integer decimals) {
  const NumberText text = ScientificText(value, decimals);
  // Placed like any world text: from px, its lower edge two pixels below py.
  OutTextWorld(x, y, text.view());
}

void OutTitle(std::string_view text) {
  OutCentred(static_cast<Integer>(plotFrame.frameMaxX / 2),
             static_cast<Integer>(plotFrame.frameMaxY - frame::kTitleBelow), text);
}

void OutXCaption(std::string_view text) {
  OutCentred(static_cast<Integer>(frame::XScaleLength(plotFrame.frameMaxX) / 2 + frame::kAxisLeft),
             static_cast<Integer>(plotFrame.frameMaxY - frame::kXCaptionBelow), text);
}

void OutYCaption(std::string_view text) {
  Surface& surface = ActiveSurface();
  surface.SetTextStyle(0, kVertical, 1);
  surface.SetTextJustify(kCentreText, kCentreText);
  surface.OutTextXY(
      frame::kYCaptionLeft,
      static_cast<Integer>(frame::TickScaleLength(plotFrame.frameMaxY) / 2 + frame::kTickTop),
      text);
  surface.SetTextStyle(0, kHorizontal, 1);
  surface.SetTextJustify(kLeftText, kBottomText);
}

}  // namespace drawdown
