#include "screens/well_marks.h"

#include "model/site.h"
#include "plot/world_drawing.h"

namespace drawdown {
namespace {

// A solid bar in the PC character set.
constexpr char kWellMark = 22;

}  // namespace

void DrawWellMarks(const PlotFrame& frame, const List<Well>& wells) {
  for (int i = 1; i <= wells.count(); ++i) {
    site.well = i;
    MarkWorld(frame, wells[i].x, wells[i].y, kWellMark);
  }
  site.well = 0;
}

}  // namespace drawdown
