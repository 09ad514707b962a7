// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CLI's JSON output: a data file (show) or a device just read
// (read --json) through one display pass, printed as the device document.

#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "model/device_images.h"

namespace vudero {

// One display pass over `images` with this computer's clock, and the
// document on `out`.
void PrintDeviceJson(DeviceImages& images, int unit, std::ostream& out);

// The failure to report, or an empty text on success.
std::string RunShow(const ShowOptions& options);

}  // namespace vudero
