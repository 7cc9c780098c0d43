#include "drawdown/drawdown_field.h"
namespace drawdown {
// Placeholder until the field lands.
void ComputeDrawdownField() {}
}  // namespace drawdown
