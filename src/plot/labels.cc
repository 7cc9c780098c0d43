#include "plot/labels.h"

#include "gfx/surface.h"
#include "plot/frame_geometry.h"
#include "plot/number_text.h"
#include "plot/world_drawing.h"

namespace drawdown {
namespace {

// Centres `text` on (x, y) and returns to left/bottom.
void OutCentred(Surface& surface, Integer x, Integer y, std::string_view text) {
  surface.SetTextJustify(kCentreText, kCentreText);
  surface.OutTextXY(x, y, text);
  surface.SetTextJustify(kLeftText, kBottomText);
}

}  // namespace

void OutNumberWorld(const PlotFrame& frame, Real x, Real y, Real value, Integer decimals) {
  const NumberLabel text = ScientificText(value, decimals);
  // Placed like any world text: from px, its lower edge two pixels below py.
  OutTextWorld(frame, x, y, text.view());
}

void OutTitle(const PlotFrame& frame, std::string_view text) {
  OutCentred(frame.surface, static_cast<Integer>(frame.maxX / 2),
             static_cast<Integer>(frame.maxY - frame::kTitleBelow), text);
}

void OutXCaption(const PlotFrame& frame, std::string_view text) {
  OutCentred(frame.surface,
             static_cast<Integer>(frame::XScaleLength(frame.maxX) / 2 + frame::kAxisLeft),
             static_cast<Integer>(frame.maxY - frame::kXCaptionBelow), text);
}

void OutYCaption(const PlotFrame& frame, std::string_view text) {
  Surface& surface = frame.surface;
  surface.SetTextStyle(0, kVertical, 1);
  surface.SetTextJustify(kCentreText, kCentreText);
  surface.OutTextXY(frame::kYCaptionLeft,
                    static_cast<Integer>(frame::TickScaleLength(frame.maxY) / 2 + frame::kTickTop),
                    text);
  surface.SetTextStyle(0, kHorizontal, 1);
  surface.SetTextJustify(kLeftText, kBottomText);
}

}  // namespace drawdown
