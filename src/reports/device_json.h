#pragma once
// The device as one JSON document for scripts: identity, device clock,
// current values with their units, faults and the decoded configuration,
// all read from what a display pass computed (the texts the window shows).
// The keys are stable; packaging/vudero-cli.1 lists them.

#include <string>

#include "display/display_state.h"

namespace vudero {

inline constexpr int kDeviceJsonFormat = 1;

// The document, indented by two spaces, ending in a line feed.
std::string DeviceJson(const DisplayState& state);

}  // namespace vudero
