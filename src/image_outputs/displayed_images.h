// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device images run through one display pass, as the window shows them:
// what the exports, the reports and the printed form read.

#include <memory>
#include <string>

#include "display/display_pass.h"
#include "display/display_state.h"
#include "model/device_images.h"

namespace vudero {

struct DisplayedImages {
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
  DisplayState state = InitialDisplayState();
};

// "no device data in SOURCE" when the pass found no device in the image
// (its clock day or month is zero: an empty system, a flash file under
// another name); an empty text otherwise.
std::string NoDeviceData(const std::string& source, const DisplayState& state);

// One pass over `shown.images` (system already selected) with `unit` the
// energy unit (ArchiveEnergyUnit). NoDeviceData(source), or an empty text
// when the pass showed a device.
std::string DisplayImages(const std::string& source, int unit, DisplayedImages& shown);

}  // namespace vudero
