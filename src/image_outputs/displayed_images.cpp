// SPDX-License-Identifier: Apache-2.0
#include "image_outputs/displayed_images.h"

namespace vudero {

std::string NoDeviceData(const std::string& source, const DisplayState& state) {
  return state.hasDeviceData ? std::string() : "no device data in " + source;
}

// Default settings apart from the energy unit and empty inputs. The pass fills shown.state in
// place, and the answer depends only on whether it found a device.
std::string DisplayImages(const std::string& source, int unit, DisplayedImages& shown) {
  DisplaySettings settings;
  settings.energyUnit = unit;
  RunDisplayPass(*shown.images, settings, DisplayInputs{}, shown.state);
  return NoDeviceData(source, shown.state);
}

}  // namespace vudero
