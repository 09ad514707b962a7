// SPDX-License-Identifier: Apache-2.0
#pragma once
// A display pass outside the window, with this computer's clock.

#include <ctime>

#include "display/display_state.h"
#include "model/device_images.h"

namespace vudero {

// One display pass over `images` with this computer's clock at `now`; the
// clock difference is against its local time, as in the window. Without
// `decodeArchives` the archive tables stay empty.
DisplayState DisplayWithComputerClock(DeviceImages& images, const DisplaySettings& settings, std::time_t now,
                                      bool decodeArchives = true);

}  // namespace vudero
