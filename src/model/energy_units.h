// SPDX-License-Identifier: Apache-2.0
#pragma once
// Energy units of the display and the archives. The device integrates in
// MWh and measures power in MW; the other units are fixed multiples.

#include <string_view>

namespace vudero {

enum class EnergyUnit : int { MWh = 0, Gcal = 1, GJ = 2 };

inline constexpr double kGcalPerMWh = 0.85984522785898535765;  // 1 / 1.163
inline constexpr double kGJPerMWh = 3.6;

// Factor from MWh (or MW) to the unit; an unknown code keeps MWh.
constexpr double EnergyFactor(EnergyUnit unit) {
  switch (unit) {
    case EnergyUnit::Gcal:
      return kGcalPerMWh;
    case EnergyUnit::GJ:
      return kGJPerMWh;
    case EnergyUnit::MWh:
      break;
  }
  return 1.0;
}
constexpr double EnergyFactor(int unit) { return EnergyFactor(static_cast<EnergyUnit>(unit)); }

constexpr double ConvertEnergy(double mwh, EnergyUnit unit) { return mwh * EnergyFactor(unit); }
constexpr double ConvertEnergy(double mwh, int unit) { return mwh * EnergyFactor(unit); }

constexpr std::string_view EnergyUnitName(EnergyUnit unit) {
  switch (unit) {
    case EnergyUnit::Gcal:
      return "Гкал";
    case EnergyUnit::GJ:
      return "ГДж";
    case EnergyUnit::MWh:
      break;
  }
  return "МВт*час";
}
constexpr std::string_view EnergyUnitName(int unit) { return EnergyUnitName(static_cast<EnergyUnit>(unit)); }

}  // namespace vudero
