// SPDX-License-Identifier: Apache-2.0
#pragma once
// The devices the simulator can play and what tells them apart on the wire.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vudero::sim {

enum class DeviceKind { Heat, FlowE, FlowP, Indicator };

std::optional<DeviceKind> ParseDeviceKind(std::string_view name);
// The name the command line takes: heat, flow-e, flow-p, indicator.
std::string_view DeviceKindName(DeviceKind kind);
// The VersionCode of the device's block (software version × 100).
std::uint16_t VersionCodeOf(DeviceKind kind);
// A scheme that suits the device when none is asked for.
int DefaultScheme(DeviceKind kind);
// The program reads an indicator only at addresses 65 and above.
std::uint8_t DefaultAddress(DeviceKind kind);

}  // namespace vudero::sim
