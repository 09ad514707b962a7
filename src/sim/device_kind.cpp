// SPDX-License-Identifier: Apache-2.0
#include "sim/device_kind.h"

namespace vudero::sim {

namespace {
struct KindName {
  DeviceKind kind;
  std::string_view name;
};
// One table serves both lookups, so each kind stays paired with its command-line name. Names match
// exactly, case included.
constexpr KindName kKindNames[] = {{DeviceKind::Heat, "heat"},
                                   {DeviceKind::FlowE, "flow-e"},
                                   {DeviceKind::FlowP, "flow-p"},
                                   {DeviceKind::Indicator, "indicator"}};
}  // namespace

std::optional<DeviceKind> ParseDeviceKind(std::string_view name) {
  for (const KindName& k : kKindNames)
    if (k.name == name) return k.kind;
  return std::nullopt;
}

std::string_view DeviceKindName(DeviceKind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  // A kind missing from the table gives an empty name.
  return "";
}

// Heat and Indicator both take the default, 162.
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

// Indicator defaults to address 65; every other kind defaults to 1.
std::uint8_t DefaultAddress(DeviceKind kind) { return kind == DeviceKind::Indicator ? 65 : 1; }

}  // namespace vudero::sim
