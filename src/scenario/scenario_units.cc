#include "scenario/scenario_units.h"

#include <array>
#include <utility>

namespace drawdown {
namespace {

using Unit = std::pair<std::string_view, double>;

constexpr double kFoot = 0.3048;           // metres, the international foot
constexpr double kUsGallon = 3.785411784;  // litres, 231 cubic inches
constexpr double kLitre = 1e-3;            // cubic metres
constexpr double kMinute = 60.0;
constexpr double kHour = 60.0 * kMinute;
constexpr double kDay = 24.0 * kHour;

constexpr std::array<Unit, 2> kLengthUnits{{{"m", 1.0}, {"ft", kFoot}}};
constexpr std::array<Unit, 4> kTimeUnits{{{"s", 1.0}, {"min", kMinute}, {"h", kHour}, {"d", kDay}}};
constexpr std::array<Unit, 5> kRateUnits{{{"m3/s", 1.0},
                                          {"m3/h", 1.0 / kHour},
                                          {"m3/d", 1.0 / kDay},
                                          {"l/s", kLitre},
                                          {"gpm", kUsGallon* kLitre / kMinute}}};

template <std::size_t kCount>
std::optional<double> SizeOf(const std::array<Unit, kCount>& units, std::string_view name) {
  for (const auto& [unitName, size] : units) {
    if (unitName == name) return size;
  }
  return std::nullopt;
}

template <std::size_t kCount>
std::string NamesOf(const std::array<Unit, kCount>& units) {
  std::string names;
  for (const auto& unit : units) {
    if (!names.empty()) names += ", ";
    names += unit.first;
  }
  return names;
}

}  // namespace

std::optional<double> MetresIn(std::string_view lengthUnit) {
  return SizeOf(kLengthUnits, lengthUnit);
}

std::optional<double> SecondsIn(std::string_view timeUnit) { return SizeOf(kTimeUnits, timeUnit); }

std::optional<double> CubicMetresPerSecondIn(std::string_view rateUnit) {
  return SizeOf(kRateUnits, rateUnit);
}

std::string LengthUnitNames() { return NamesOf(kLengthUnits); }
std::string TimeUnitNames() { return NamesOf(kTimeUnits); }
std::string RateUnitNames() { return NamesOf(kRateUnits); }

double RateFactor(std::string_view rateUnit, std::string_view lengthUnit,
                  std::string_view timeUnit) {
  const double metres = MetresIn(lengthUnit).value();
  return CubicMetresPerSecondIn(rateUnit).value() * SecondsIn(timeUnit).value() /
         (metres * metres * metres);
}

}  // namespace drawdown
