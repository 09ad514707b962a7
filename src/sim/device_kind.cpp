// SPDX-License-Identifier: Apache-2.0
#include "sim/device_kind.h"

namespace vudero::sim {

std::optional<DeviceKind> ParseDeviceKind(std::string_view name) {
  if (name == "heat") return DeviceKind::Heat;
  if (name == "flow-e") return DeviceKind::FlowE;
  if (name == "flow-p") return DeviceKind::FlowP;
  if (name == "indicator") return DeviceKind::Indicator;
  return std::nullopt;
}

std::uint16_t VersionCodeOf(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::FlowE:
      return 120;
    case DeviceKind::FlowP:
      return 320;
    default:
      return 162;
  }
}

int DefaultScheme(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::FlowE:
      return 11;  // "Расходомер V"
    case DeviceKind::FlowP:
      return 6;  // "РАСХОДОМЕР"
    default:
      return 5;  // "ОТКРЫТАЯ": every channel in use
  }
}

std::uint8_t DefaultAddress(DeviceKind kind) { return kind == DeviceKind::Indicator ? 65 : 1; }

}  // namespace vudero::sim
