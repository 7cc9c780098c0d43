#include "plot/world_drawing.h"

#include "gfx/surface.h"
#include "plot/frame_geometry.h"

namespace drawdown {

Pixel PixelOfWorld(const PlotFrame& frame, Real x, Real y) {
  const Real width = Real(frame::XScaleLength(frame.maxX));
  // Two pixels more than the ticks' scale: a world point at the top of the
  // window lies above the topmost tick.
  const Real height = Real(frame::WorldScaleLength(frame.maxY));
  const Real bottom = Real(frame::AxisRow(frame.maxY));
  // The quotient comes first, then the multiplication by the pixel length:
  // this order fixes the rounding of the last bit.
  const Real qx = (x - frame.xMin) / (frame.xMax - frame.xMin);
  const Integer px = Round(qx * width + Real(frame::kAxisLeft));
  const Real qy = (y - frame.yMin) / (frame.yMax - frame.yMin);
  const Integer py = Round(bottom - qy * height);
  return Pixel{px, py};
}

void MoveToWorld(const PlotFrame& frame, Real x, Real y) {
  const Pixel p = PixelOfWorld(frame, x, y);
  frame.surface.MoveTo(p.x, p.y);
}

void LineToWorld(const PlotFrame& frame, Real x, Real y) {
  const Pixel p = PixelOfWorld(frame, x, y);
  frame.surface.LineTo(p.x, p.y);
}

void MarkWorld(const PlotFrame& frame, Real x, Real y, char mark) {
  const Pixel p = PixelOfWorld(frame, x, y);
  const char text[1] = {mark};
  Surface& surface = frame.surface;
  surface.SetTextJustify(kCentreText, kCentreText);
  surface.OutTextXY(p.x, p.y, std::string_view(text, 1));
  surface.SetTextJustify(kLeftText, kBottomText);
}

void OutTextWorld(const PlotFrame& frame, Real x, Real y, std::string_view text) {
  const Pixel p = PixelOfWorld(frame, x, y);
  // Checked like the mapping itself: a point at the bottom of the 16-bit
  // range's reach fails rather than wrapping.
  frame.surface.OutTextXY(p.x, Round(Real(p.y + 2)), text);
}

}  // namespace drawdown
