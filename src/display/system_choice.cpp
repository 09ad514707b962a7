// SPDX-License-Identifier: Apache-2.0
#include "display/system_choice.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "ops/config_encoder.h"
#include "ops/control_parsing.h"

namespace vudero {

// Writes all eight buttons, so at most one stays checked; a `system` outside 0..7 clears every
// button.
void CheckSystemButton(ControlValues& controls, int system) {
  for (int s = 0; s < kSystemButtons; ++s) {
    controls[ctl::kSystemButtonNames[static_cast<std::size_t>(s)]].checked = s == system;
  }
}

SystemSwitch SwitchSystem(DeviceImages& images, const ControlValues& edits, const std::string& buttonCaption) {
  int number = 0;
  const auto [end, ec] = std::from_chars(buttonCaption.data(), buttonCaption.data() + buttonCaption.size(), number);
  // from_chars must consume the whole caption: "3" selects system 2, while "", "3a" or "9" return
  // an error naming the caption.
  if (ec != std::errc() || end != buttonCaption.data() + buttonCaption.size() || number < 1 ||
      number > kSystemButtons) {
    return {false, "system button " + buttonCaption};
  }
  try {
    // Encoding comes first, so a failed edit returns before selectedSystem changes.
    EncodeConfig(edits, images.configImage);
  } catch (const ConversionError& e) {
    return {false, e.what()};
  }
  images.selectedSystem = number - 1;
  return {true, {}};
}

void CheckEnergyUnitItem(ControlValues& controls, int unit) {
  constexpr std::array<ControlName, 3> kItems{ctl::setMVt, ctl::setGkal, ctl::setGJ};
  // Units 0, 1 and 2 check setMVt, setGkal and setGJ; any other unit leaves all three unchecked.
  for (std::size_t i = 0; i < kItems.size(); ++i) controls[kItems[i]].checked = static_cast<int>(i) == unit;
}

}  // namespace vudero
