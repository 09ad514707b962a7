// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who is in a simulated fleet: the kind, archive seed, address, serial
// number and health of every meter, worked out from the fleet's size and
// seed alone, so that the same command line serves the same fleet.

#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/device_kind.h"
#include "sim/fault_injector.h"

namespace vudero::sim {

enum class MeterState { Ok, Silent, Faulty };

std::string_view MeterStateName(MeterState state);
// What the meter's replies suffer: none, none at all, or a spoilt CRC.
FaultKind FaultOf(MeterState state);

// Tcp: a port per meter, indicators among them. SharedLine: one RS-485
// line, heat meters and flowmeters only, at addresses 1..count.
enum class FleetLine { Tcp, SharedLine };

inline constexpr int kMaxFleet = 5000;
// Addresses above this belong to indicators.
inline constexpr int kMaxSharedLineMeters = 64;

struct FleetMeter {
  DeviceKind kind = DeviceKind::Heat;
  int systems = 0;  // an indicator's systems (1 or 2); 0 for a meter of its own
  std::uint64_t seed = 1;
  std::uint8_t address = 1;
  // The meter's own, or system 1's on an indicator; system s has serial + s - 1.
  std::uint32_t serial = 0;
  MeterState state = MeterState::Ok;
};

// silent + faulty must not exceed count; the caller checks the bounds.
std::vector<FleetMeter> PlanFleet(int count, int silent, int faulty, std::uint64_t seed, FleetLine line);

}  // namespace vudero::sim
