// SPDX-License-Identifier: Apache-2.0
#pragma once
// Values as the display pass shows them, each with a stable key and its
// unit: the device JSON and the fleet's stored readings take the same list,
// so the two never disagree.

#include <span>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "model/control_names.h"

namespace vudero {

// A key, the control that shows the value, its unit.
struct ShownField {
  const char* key;
  ControlName control;
  const char* unit;
};

struct ShownText {
  std::string key;
  std::string text;
  std::string unit;
};

std::vector<ShownText> ShownTexts(const DisplayState& state, std::span<const ShownField> fields);

// The current values page, in its order.
std::vector<ShownText> CurrentValueTexts(const DisplayState& state);

}  // namespace vudero
