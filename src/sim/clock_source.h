// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device time that does not follow the computer's clock: demos and tests
// start it at a chosen moment and let it run fast, slow or not at all.

#include "sim/device_clock.h"

namespace vudero::sim {

// Starts at `start` now and runs `rate` device seconds per real second
// (0 stands still). Copies of the source share the moment it was made.
DeviceClock::Source ClockRunningFrom(CivilSeconds start, double rate);

}  // namespace vudero::sim
