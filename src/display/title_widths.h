// SPDX-License-Identifier: Apache-2.0
#pragma once
// The widest text each value field of the title area can be given, so
// that the window sizes the field for it: the sign, the most whole digits
// the value can have and the most decimals its format ever shows.
//
// Totals have a signed 32-bit whole part: ten digits in every energy unit
// (2^31 MWh is 7.7·10^9 GJ). Measured values are singles, which carry
// seven significant digits: below 10^7 in the device's unit, eight whole
// digits at most in GJ or as a difference. A larger value is no
// measurement; the field shows its text elided.

#include <string>
#include <vector>

#include "model/control_names.h"

namespace vudero {

// The most a verification run adds to the decimals of the totals.
inline constexpr int kMaxExtraDecimals = 3;

struct TitleFieldWidth {
  ControlName field;
  std::string widest;  // a text with as many characters as the field can show
};

// Every value field of the title area, in the panel order.
const std::vector<TitleFieldWidth>& TitleFieldWidths();
// The widest text of a title field; empty for any other control.
std::string WidestTitleText(const ControlName& field);

}  // namespace vudero
