// The well marks that both screens draw.
#pragma once

#include "model/list.h"
#include "model/problem.h"
#include "plot/plot_frame.h"

namespace drawdown {

// One mark (character code 22) centred on every well, in well order.
void DrawWellMarks(const PlotFrame& frame, const List<Well>& wells);

}  // namespace drawdown
