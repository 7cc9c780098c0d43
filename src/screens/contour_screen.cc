#include "screens/contour_screen.h"

#include "contours/field_contours.h"
#include "model/model.h"
#include "model/site.h"
#include "plot/labels.h"
#include "plot/plot_frame.h"
#include "plot/world_drawing.h"
#include "screens/contour_tracer.h"
#include "screens/well_marks.h"

namespace drawdown {
namespace {

void EnterContourScreen(Integer t) {
  EnterPhase(Phase::kContourScreen);
  site.time = t;
}

// One x step in from the left edge and two y steps down from the top.
void DrawTitleLine() {
  OutTextWorld(model.xMin + model.xStep, model.yMax - Real(2.0) * model.yStep, model.title.view());
}

// Half a step in from the left edge and half a step down from the top.
void DrawTime(Integer t) {
  OutNumberWorld(model.xMin + Real(0.5) * model.xStep, model.yMax - Real(0.5) * model.yStep,
                 model.times[t], 3);
}

// A closed polygon, each side its own move and line: the last node is
// joined back to the first. The grid check keeps every outline entry inside
// the nodes; the node test only keeps a store that skipped the check from
// being read outside its lists.
void DrawOutline() {
  const int count = model.outlineCount;
  for (int i = 1; i <= count; ++i) {
    const int from = model.outlineNodes[i];
    const int to = model.outlineNodes[i == count ? 1 : i + 1];
    site.node = from;
    if (!IsNode(from) || !IsNode(to)) continue;
    MoveToWorld(model.nodeX[from], model.nodeY[from]);
    LineToWorld(model.nodeX[to], model.nodeY[to]);
  }
  site.node = 0;
}

}  // namespace

void DrawContourScreen(Integer t) {
  EnterContourScreen(t);
  // The frame takes the x triple first, unlike the data file's order.
  OpenPlotFrame(model.xMin, model.xMax, model.xStep, model.yMin, model.yMax, model.yStep);
  OutTitle("DRAWDOWN AROUND MULTIPLE WELLS");
  OutXCaption("x in m");
  OutYCaption("y in m");
  DrawTitleLine();
  DrawTime(t);
  // Outline, then marks, then contours: the contours pass over both.
  DrawOutline();
  DrawWellMarks();
  ContourDrawing drawing;
  TraceContours(t, drawing);
}

}  // namespace drawdown
