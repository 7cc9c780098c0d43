#include "plot/plot_frame.h"
namespace drawdown {
PlotFrame plotFrame;
// Placeholder until the frame lands.
void OpenPlotFrame(Real, Real, Real, Real, Real, Real) {}
}  // namespace drawdown
