// SPDX-License-Identifier: Apache-2.0
#pragma once
// A data file opened as the window opens it, then one display pass over
// the chosen system: what the export and the printed form read.

#include <string>

#include "image_outputs/displayed_images.h"
#include "model/device_images.h"

namespace vudero {

// Opens a data file as the loader does and selects the system (1..8) to
// show; the failure to report, or an empty text.
std::string OpenDataFile(const std::string& file, int system, DeviceImages& images);

// `system` 1..8, `unit` the energy unit (ArchiveEnergyUnit). The failure
// to report (NoDeviceData among them), or an empty text when the pass
// showed a device.
std::string DisplayDataFile(const std::string& file, int system, int unit, DisplayedImages& out);

}  // namespace vudero
