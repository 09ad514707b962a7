// SPDX-License-Identifier: Apache-2.0
#include "sim/fleet_roster.h"

#include <algorithm>
#include <numeric>

#include "sim/noise.h"

namespace vudero::sim {
namespace {

enum Stream : std::uint64_t { kMeterSeed = 301, kSystems, kHealthOrder };

// Serial numbers step by four from a base the seed picks, so that they
// differ within a fleet whatever the seed, and room is left for two
// indicator systems.
constexpr std::uint32_t kSerialFloor = 100000;
constexpr std::uint32_t kSerialBases = 20;
constexpr std::uint32_t kSerialSpan = 4 * kMaxFleet;
constexpr std::uint32_t kSerialStep = 4;

// One meter in 25 is an indicator (each holds several MB), one in five a
// flowmeter, the rest heat meters.
DeviceKind KindAt(int index, FleetLine line) {
  if (line == FleetLine::Tcp && index % 25 == 4) return DeviceKind::Indicator;
  if (index % 10 == 2) return DeviceKind::FlowE;
  if (index % 10 == 7) return DeviceKind::FlowP;
  return DeviceKind::Heat;
}

std::uint8_t AddressAt(int index, DeviceKind kind, FleetLine line) {
  if (line == FleetLine::SharedLine) return static_cast<std::uint8_t>(1 + index);
  if (kind == DeviceKind::Indicator) return static_cast<std::uint8_t>(DefaultAddress(kind) + index % 32);
  return static_cast<std::uint8_t>(1 + index % kMaxSharedLineMeters);
}

}  // namespace

std::string_view MeterStateName(MeterState state) {
  switch (state) {
    case MeterState::Silent:
      return "silent";
    case MeterState::Faulty:
      return "faulty";
    default:
      return "ok";
  }
}

FaultKind FaultOf(MeterState state) {
  switch (state) {
    case MeterState::Silent:
      return FaultKind::Silent;
    case MeterState::Faulty:
      return FaultKind::BadCrc;
    default:
      return FaultKind::None;
  }
}

std::vector<FleetMeter> PlanFleet(int count, int silent, int faulty, std::uint64_t seed, FleetLine line) {
  const std::uint32_t serialBase = kSerialFloor + kSerialSpan * static_cast<std::uint32_t>(seed % kSerialBases);
  std::vector<FleetMeter> meters(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    FleetMeter& m = meters[static_cast<std::size_t>(i)];
    m.kind = KindAt(i, line);
    m.systems = m.kind == DeviceKind::Indicator ? 1 + static_cast<int>(Hash(seed, i, kSystems) % 2) : 0;
    m.seed = Hash(seed, i, kMeterSeed);
    m.address = AddressAt(i, m.kind, line);
    m.serial = serialBase + kSerialStep * static_cast<std::uint32_t>(i) + (m.systems > 0 ? 1 : 0);
  }
  // The unhealthy meters: the first in an order the seed shuffles.
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [seed](int a, int b) { return Hash(seed, a, kHealthOrder) < Hash(seed, b, kHealthOrder); });
  for (int k = 0; k < silent + faulty && k < count; ++k)
    meters[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])].state =
        k < silent ? MeterState::Silent : MeterState::Faulty;
  return meters;
}

}  // namespace vudero::sim
