// SPDX-License-Identifier: Apache-2.0
#include "reports/json_values.h"

#include <charconv>
#include <cmath>

#include "reports/shown_stamp.h"

namespace vudero {

// The whole-number parse runs first so "7" stays 7; "7.5" stops at the dot and goes to the double
// parse. Leading spaces, "+", "---", empty text, out-of-range numbers and inf or nan all give
// null.
nlohmann::ordered_json ShownNumber(std::string_view text) {
  // A whole number stays whole ("7", not "7.0").
  long long whole = 0;
  const auto asWhole = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (!text.empty() && asWhole.ec == std::errc() && asWhole.ptr == text.data() + text.size()) return whole;
  double number = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(number))
    return nullptr;
  return number;
}

// Null both for a text that is no shown stamp and for a stamp IsoLocalTime cannot place.
nlohmann::ordered_json ShownTime(std::string_view text) {
  const auto stamp = ParseShownStamp(text);
  if (!stamp) return nullptr;
  const auto iso = IsoLocalTime(*stamp);
  if (!iso) return nullptr;
  return *iso;
}

EnergyUnit ShownEnergyUnit(const DisplayState& state) {
  // MWh wins if both items are checked; neither checked means Gcal.
  if (state.Control(ctl::setMVt).checked) return EnergyUnit::MWh;
  if (state.Control(ctl::setGJ).checked) return EnergyUnit::GJ;
  return EnergyUnit::Gcal;
}

std::string_view EnergyKeySuffix(EnergyUnit unit) {
  switch (unit) {
    case EnergyUnit::MWh:
      return "MWh";
    case EnergyUnit::GJ:
      return "GJ";
    case EnergyUnit::Gcal:
      // Gcal, and any value outside the three, give "Gcal".
      break;
  }
  return "Gcal";
}

}  // namespace vudero
