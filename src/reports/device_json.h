// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device as one JSON document for scripts: identity, device clock,
// current values with their units, faults and the decoded configuration,
// all read from what a display pass computed: the texts the window shows,
// each beside its value (a number, an ISO 8601 time, or null where the
// text holds none).
// The keys are stable; packaging/vudero-cli.1 lists them.

#include <string>

#include "display/display_state.h"

namespace vudero {

inline constexpr int kDeviceJsonFormat = 2;

// The document, indented by two spaces, ending in a line feed; the
// computer's time is the moment (seconds since the epoch) the pass was
// given as this computer's clock.
std::string DeviceJson(const DisplayState& state, long long computerSeconds);

}  // namespace vudero
