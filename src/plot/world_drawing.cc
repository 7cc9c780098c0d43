#include "plot/world_drawing.h"

#include "gfx/surface.h"
#include "plot/frame_geometry.h"
#include "plot/plot_frame.h"

namespace drawdown {

Pixel PixelOfWorld(Real x, Real y) {
  const Real width = Real(frame::XScaleLength(plotFrame.frameMaxX));
  // Two pixels more than the ticks' scale: a world point at the top of the
  // window lies above the topmost tick.
  const Real height = Real(frame::WorldScaleLength(plotFrame.frameMaxY));
  const Real bottom = Real(frame::AxisRow(plotFrame.frameMaxY));
  // The quotient comes first, then the multiplication by the pixel length:
  // this order fixes the rounding of the last bit.
  const Real qx = (x - plotFrame.frameXMin) / (plotFrame.frameXMax - plotFrame.frameXMin);
  const Integer px = Round(qx * width + Real(frame::kAxisLeft));
  const Real qy = (y - plotFrame.frameYMin) / (plotFrame.frameYMax - plotFrame.frameYMin);
  const Integer py = Round(bottom - qy * height);
  return Pixel{px, py};
}

void MoveToWorld(Real x, Real y) {
  const Pixel p = PixelOfWorld(x, y);
  ActiveSurface().MoveTo(p.x, p.y);
}

void LineToWorld(Real x, Real y) {
  const Pixel p = PixelOfWorld(x, y);
  ActiveSurface().LineTo(p.x, p.y);
}

void MarkWorld(Real x, Real y, char mark) {
  const Pixel p = PixelOfWorld(x, y);
  const char text[1] = {mark};
  Surface& surface = ActiveSurface();
  surface.SetTextJustify(kCentreText, kCentreText);
  surface.OutTextXY(p.x, p.y, std::string_view(text, 1));
  surface.SetTextJustify(kLeftText, kBottomText);
}

void OutTextWorld(Real x, Real y, std::string_view text) {
  const Pixel p = PixelOfWorld(x, y);
  // Checked like the mapping itself: a point at the bottom of the 16-bit
  // range's reach fails rather than wrapping.
  ActiveSurface().OutTextXY(p.x, Round(Real(p.y + 2)), text);
}

}  // namespace drawdown
