// SPDX-License-Identifier: Apache-2.0
#pragma once
// A data file opened as the window opens it, then one display pass over
// the chosen system: what the export and the printed form read.

#include <memory>
#include <string>

#include "display/display_pass.h"
#include "display/display_state.h"
#include "model/device_images.h"

namespace vudero {

struct DisplayedFile {
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
  DisplayState state = InitialDisplayState();
};

// Opens a data file as the loader does and selects the system (1..8) to
// show; the failure to report, or an empty text.
std::string OpenDataFile(const std::string& file, int system, DeviceImages& images);

// "no device data in FILE" when the pass found no device in the image
// (its clock day or month is zero: an empty system, a flash file under
// another name); an empty text otherwise.
std::string NoDeviceData(const std::string& file, const DisplayState& state);

// `system` 1..8, `unit` the energy unit (ArchiveEnergyUnit). The failure
// to report (NoDeviceData among them), or an empty text when the pass
// showed a device.
std::string DisplayDataFile(const std::string& file, int system, int unit, DisplayedFile& out);

}  // namespace vudero
