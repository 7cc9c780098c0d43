#include "plot/labels.h"
namespace drawdown {
// Placeholder until the labels land.
void OutNumberWorld(Real, Real, Real, Integer) {}
void OutTitle(std::string_view) {}
void OutXCaption(std::string_view) {}
void OutYCaption(std::string_view) {}
}  // namespace drawdown
