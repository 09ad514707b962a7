// SPDX-License-Identifier: Apache-2.0
#pragma once
// The display pass: the images turned into the state of every control of
// the main window, the archive tables and the trend table. It never talks
// to the device; in indicator mode it loads the selected system's image.

#include "display/display_state.h"
#include "model/device_images.h"

namespace vudero {

// The window's `ChSys`.
void RunDisplayPass(DeviceImages& images, const DisplaySettings& settings, const DisplayInputs& inputs,
                    DisplayState& state);

// The state at start-up, before the first pass: the calibration grid's
// labels, the printed form's dashes.
DisplayState InitialDisplayState();

}  // namespace vudero
