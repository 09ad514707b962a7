// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which user help fits the device read last: the flowmeters have a help of
// their own, every other kind (heat meter, indicator, nothing read yet)
// shares the heat meter's.

#include <string>
#include <string_view>
#include <vector>

#include "model/device_images.h"

namespace vudero {

inline constexpr const char* kHeatMeterHelp = "VRT.html";
inline constexpr const char* kFlowmeterHelp = "FluxaR.html";

// By the software-version word of the configuration image (120 and 320
// are the flowmeters).
std::string HelpFileName(const DeviceImages& images);

// The help file's path among the program's data files.
std::string HelpFilePath(const std::string& programDir, const DeviceImages& images);

// The pictures a help page shows from the data folder (each <img src="...">
// that is neither an address nor an absolute path), each once, in page order.
std::vector<std::string> HelpPictureNames(std::string_view page);

}  // namespace vudero
