#include "plot/plot_frame.h"

#include "gfx/surface.h"
#include "model/site.h"
#include "plot/frame_geometry.h"
#include "plot/number_text.h"

namespace drawdown {

namespace {

// More ticks than this on one axis are not drawn at all.
constexpr double kMostTicks = 1000.0;

// Whether the tick loop of a window with this step comes to an end by itself.
// A zero-width window always lets its loop start: the first tick then divides
// by zero, which is the failure such a window must give. Computed on plain
// doubles so that the check itself cannot fail.
bool TicksEnd(Real min, Real max, Real step) {
  if (!(min < max)) return true;
  if (!(step > Real(0.0))) return false;
  return (max.value() - min.value()) / step.value() <= kMostTicks;
}

void DrawBorder(Surface& surface, Integer w, Integer h) {
  surface.MoveTo(0, 0);
  surface.LineTo(0, h);
  surface.LineTo(w, h);
  surface.LineTo(w, 0);
  surface.LineTo(0, 0);
}

void DrawStripLine(Surface& surface, Integer w, Integer h) {
  const auto y = static_cast<Integer>(h - frame::kStripHeight);
  surface.MoveTo(0, y);
  surface.LineTo(w, y);
}

void DrawAxes(Surface& surface, Integer w, Integer h) {
  const auto axisRow = static_cast<Integer>(frame::AxisRow(h));
  surface.MoveTo(frame::kAxisLeft, frame::kAxisTop);
  surface.LineTo(frame::kAxisLeft, axisRow);
  surface.LineTo(static_cast<Integer>(w - frame::kAxisRight), axisRow);
}

void DrawYTicks(const PlotFrame& frame, Real yStep) {
  const Real yMin = frame.yMin;
  const Real yMax = frame.yMax;
  if (!TicksEnd(yMin, yMax, yStep)) return;
  Surface& surface = frame.surface;
  const Integer h = frame.maxY;
  for (Real v = yMin; v <= yMax;) {
    const Integer decimals = TickDecimals(yMax - yMin);
    const TickText label = TickLabel(v, decimals);
    // The scale factor is formed first, then multiplied by the offset.
    const Integer py = Round(Real(frame::AxisRow(h)) -
                             (v - yMin) * (Real(frame::TickScaleLength(h)) / (yMax - yMin)));
    surface.OutTextXY(frame::kYLabelLeft, py, label.view());
    surface.MoveTo(frame::kAxisLeft - frame::kTickLength, py);
    surface.LineTo(frame::kAxisLeft, py);
    // The value is carried by adding the step, never recomputed from yMin; a
    // step too small to change it ends the loop.
    const Real next = v + yStep;
    if (next == v) break;
    v = next;
  }
}

void DrawXTicks(const PlotFrame& frame, Real xStep) {
  const Real xMin = frame.xMin;
  const Real xMax = frame.xMax;
  if (!TicksEnd(xMin, xMax, xStep)) return;
  Surface& surface = frame.surface;
  const Integer w = frame.maxX;
  const Integer h = frame.maxY;
  for (Real v = xMin; v <= xMax;) {
    const Integer decimals = TickDecimals(xMax - xMin);
    const TickText label = TickLabel(v, decimals);
    const Integer px =
        Round(Real(frame::kAxisLeft) + (v - xMin) * (Real(frame::XScaleLength(w)) / (xMax - xMin)));
    // Centred on the tick without the blanks of its field.
    surface.OutTextXY(px, static_cast<Integer>(h - frame::kXLabelBelow), TrimBlanks(label.view()));
    surface.MoveTo(px, static_cast<Integer>(frame::AxisRow(h) + frame::kTickLength));
    surface.LineTo(px, static_cast<Integer>(frame::AxisRow(h)));
    const Real next = v + xStep;
    if (next == v) break;
    v = next;
  }
}

}  // namespace

PlotFrame OpenPlotFrame(Surface& surface, Real xMin, Real xMax, Real xStep, Real yMin, Real yMax,
                        Real yStep) {
  // The caller's site comes back on return; a failure in here names the frame.
  const Site caller = site;
  EnterPhase(Phase::kPlotFrame);

  surface.InitGraph();
  const Integer w = surface.GetMaxX();
  const Integer h = surface.GetMaxY();
  const PlotFrame frame{surface, xMin, xMax, yMin, yMax, w, h};

  DrawBorder(surface, w, h);
  DrawStripLine(surface, w, h);
  DrawAxes(surface, w, h);
  surface.SetTextStyle(0, kHorizontal, 1);
  surface.SetTextJustify(kLeftText, kCentreText);
  DrawYTicks(frame, yStep);
  surface.SetTextJustify(kCentreText, kCentreText);
  DrawXTicks(frame, xStep);
  surface.SetTextJustify(kLeftText, kBottomText);

  site = caller;
  return frame;
}

}  // namespace drawdown
