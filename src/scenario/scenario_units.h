// The units a scenario file may give its numbers in, each by its name and
// its size in SI units, from the unit's definition.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drawdown {

// The length units: metres in one.
std::optional<double> MetresIn(std::string_view lengthUnit);
// The time units: seconds in one.
std::optional<double> SecondsIn(std::string_view timeUnit);
// The rate units: cubic metres a second in one.
std::optional<double> CubicMetresPerSecondIn(std::string_view rateUnit);

// The names of each kind, for a message: "m, ft".
std::string LengthUnitNames();
std::string TimeUnitNames();
std::string RateUnitNames();

// The factor that turns a rate in `rateUnit` into cubic `lengthUnit`s a
// `timeUnit`, the units the rest of the scenario is in; all three must be
// known.
double RateFactor(std::string_view rateUnit, std::string_view lengthUnit,
                  std::string_view timeUnit);

}  // namespace drawdown
