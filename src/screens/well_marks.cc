#include "screens/well_marks.h"

#include "model/model.h"
#include "model/site.h"
#include "plot/world_drawing.h"

namespace drawdown {
namespace {

// A solid bar in the PC character set.
constexpr char kWellMark = 22;

}  // namespace

void DrawWellMarks() {
  for (int i = 1; i <= model.wellCount; ++i) {
    site.well = i;
    MarkWorld(model.wellX[i], model.wellY[i], kWellMark);
  }
  site.well = 0;
}

}  // namespace drawdown
