#include "plot/world_drawing.h"
namespace drawdown {
// Placeholder until world drawing lands.
void MoveToWorld(Real, Real) {}
void LineToWorld(Real, Real) {}
void MarkWorld(Real, Real, char) {}
void OutTextWorld(Real, Real, std::string_view) {}
}  // namespace drawdown
