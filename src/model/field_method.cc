#include "model/field_method.h"

#include <cstddef>

namespace drawdown {
namespace {

// The enumerator whose name is `name`, the names being in their order.
template <typename Choice, std::size_t kCount>
std::optional<Choice> Named(const std::array<std::string_view, kCount>& names,
                            std::string_view name) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (names[i] == name) return static_cast<Choice>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<WellFunction> WellFunctionNamed(std::string_view name) {
  return Named<WellFunction>(kWellFunctionNames, name);
}

std::optional<UnconfinedCorrection> UnconfinedCorrectionNamed(std::string_view name) {
  return Named<UnconfinedCorrection>(kUnconfinedCorrectionNames, name);
}

}  // namespace drawdown
