// SPDX-License-Identifier: Apache-2.0
#pragma once
// The user's choices that re-run the display pass: the system buttons of
// an indicator and the energy unit of the archives.

#include <string>

#include "model/control_values.h"
#include "model/device_images.h"

namespace vudero {

inline constexpr int kSystemButtons = 8;

// RadioButtonS0..RadioButtonS7: the button of `system` checked.
void CheckSystemButton(ControlValues& controls, int system);

// What a system button did.
struct SystemSwitch {
  bool switched = false;
  std::string error;  // the control whose text could not be kept, when not switched
};

// RadioButtonS0Click: keeps the configuration page's edits in ConfigImage,
// then selects the system of the button with caption `buttonCaption`
// ("1".."8"). An edit that is no number stops the switch, so that nothing
// typed is lost silently; the caller re-runs the pass when `switched`.
SystemSwitch SwitchSystem(DeviceImages& images, const ControlValues& edits, const std::string& buttonCaption);

// Menu items setMVt, setGkal, setGJ: the one of `unit` carries the check mark.
void CheckEnergyUnitItem(ControlValues& controls, int unit);

}  // namespace vudero
