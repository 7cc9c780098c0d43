#include "screens/contour_tracer.h"
namespace drawdown {
// Placeholder until the tracer lands.
void ContourTriangle(Real, Real, Real, Real, Real, Real, Real, Real, Real, Integer,
                     const LevelList&) {}
void ContourSortedTriangle(Real, Real, Real, Real, Real, Real, Real, Real, Real, Integer,
                           const LevelList&) {}
}  // namespace drawdown
