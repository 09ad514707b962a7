// SPDX-License-Identifier: Apache-2.0
#pragma once
// The 96-byte archive record and the 16-byte event record as the device
// stores them (little-endian numbers, BCD stamps).

#include <cstdint>

#include "sim/civil_time.h"

namespace vudero::sim {

// Totals and time counters at the end of a period.
struct MeterTotals {
  double m1 = 0, m2 = 0, v1 = 0, v2 = 0, q = 0;
  double tall = 0, terr = 0, tdt = 0, tgmax = 0, tgmin = 0;  // seconds
};

// A total is kept as a whole part and a real fraction (whole + fraction).
struct TotalParts {
  std::uint32_t whole;
  float fraction;
};
TotalParts SplitTotal(double value);

struct ArchiveRecord {
  CivilSeconds stamp = 0;
  MeterTotals totals;
  std::int16_t t1 = -1, t2 = -1, t3 = -1;               // °C × 100, -1 = no value
  std::uint16_t p1 = 0xFFFF, p2 = 0xFFFF, p3 = 0xFFFF;  // MPa × 1000
  std::uint32_t number = 0;
  std::uint16_t faults = 0;
};

void EncodeArchiveRecord(const ArchiveRecord& record, std::uint8_t* out);

// Event codes the device writes.
namespace event {
inline constexpr std::int16_t PowerOff = -1, PowerOn = -2, ClockCorrection = -3;
inline constexpr std::int16_t ParameterCorrection = -4, ClockAndParameters = -5;
inline constexpr std::int16_t ConfigurationMode = 0x1000;
}  // namespace event

struct EventRecord {
  CivilSeconds stamp = 0;
  std::int16_t code = 0;
  std::uint16_t what = 0, count = 0;
};

void EncodeEventRecord(const EventRecord& record, std::uint8_t* out);

}  // namespace vudero::sim
