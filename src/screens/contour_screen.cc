#include "screens/contour_screen.h"
namespace drawdown {
// Placeholder until the screens land.
void DrawContourScreen(Integer) {}
}  // namespace drawdown
