// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a simulated meter measures: its installation (scheme, channels,
// sensor sizes) and the conditions of any hour, derived from the seed.

#include <cstdint>

#include "sim/civil_time.h"
#include "sim/device_kind.h"

namespace vudero::sim {

namespace channel {
inline constexpr std::uint16_t T1 = 1 << 0, T2 = 1 << 1, T3 = 1 << 2, P1 = 1 << 3, P2 = 1 << 4;
inline constexpr std::uint16_t P3 = 1 << 5, G1 = 1 << 6, G2 = 1 << 7, Q = 1 << 9;
}  // namespace channel

struct Installation {
  DeviceKind kind = DeviceKind::Heat;
  int scheme = 5;
  std::uint64_t seed = 1;
  std::uint16_t channelMask = 0;
  int du1 = 50, du2 = 50;
  float g1Max = 60, g2Max = 60;
  double g1Base = 10, g2Share = 0.98, t1Base = 60, t2Base = 40, p1Base = 0.6, p2Base = 0.4;
  std::uint32_t serialNumber = 0;
  int daysInService = 400;
  // Outages and service events happen only in the history before this hour.
  std::int64_t quietFromHour = 0;

  bool Has(std::uint16_t channelBit) const { return (channelMask & channelBit) != 0; }
};

Installation MakeInstallation(DeviceKind kind, int scheme, std::uint64_t seed);
std::uint16_t ChannelMaskForScheme(int scheme, DeviceKind kind);

// Conditions of one hour (hour number = calendar seconds / 3600). Values of
// channels that are switched off are 0.
struct HourConditions {
  double g1 = 0, g2 = 0;  // m3/h
  double t1 = 0, t2 = 0, t3 = 0;
  double p1 = 0, p2 = 0;          // MPa
  double d1 = 0, d2 = 0;          // t/m3
  double h1 = 0, h2 = 0, h3 = 0;  // kJ/kg
  std::uint16_t faults = 0;
  int outageStart = 0, outageLength = 0;  // seconds within the hour without power
  double power = 0;                       // MW

  double m1() const { return g1 * d1; }
  double m2() const { return g2 * d2; }
};

// A power outage and a fault run placed in every history, hours before its end.
inline constexpr std::int64_t kForcedOutageHoursAgo = 20;
inline constexpr std::int64_t kForcedFaultHoursAgo = 40;

HourConditions ConditionsAt(const Installation& plant, std::int64_t hour);

}  // namespace vudero::sim
