// SPDX-License-Identifier: Apache-2.0
#pragma once
// A meter's stored state put back into the device images, as a data file
// saved after a whole read would hold them, so that exports and reports of
// a stored meter go through the same display pass as those of a file.

#include "fleet_store/fleet_store.h"
#include "model/device_images.h"

namespace vudero::fleet {

// Heat meter or flowmeter (system 0): ConfigImage from the head, the
// archive memory erased (0xFF) and each stored entry at its position.
// Indicator (system 1..6): the head as the first 32 KB of the indicator
// buffer, the entries at 0x10000 + position, the indicator mode on and the
// system selected. False when the head or an entry does not fit.
bool RebuildImages(const StoredMeter& meter, DeviceImages& images);

}  // namespace vudero::fleet
