// SPDX-License-Identifier: Apache-2.0
#pragma once
// The values of the JSON outputs taken from the texts the display pass
// computed: a number where the whole text is one, an ISO 8601 time where
// the text is a shown date and time, null where the text holds no value
// ("---", an empty cell, a stamp with digits A..F).

#include <string_view>

#include <nlohmann/json.hpp>

#include "display/display_state.h"
#include "model/energy_units.h"

namespace vudero {

nlohmann::ordered_json ShownNumber(std::string_view text);
nlohmann::ordered_json ShownTime(std::string_view text);

// The energy unit the pass computed energies in (the checked unit item).
EnergyUnit ShownEnergyUnit(const DisplayState& state);

// "MWh", "Gcal", "GJ": the unit as a key's suffix ("Q_Gcal").
std::string_view EnergyKeySuffix(EnergyUnit unit);

}  // namespace vudero
