// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the indicator keeps each system's archive rings, counted in 96-byte
// device records, and where the ring pointers sit in its block.

#include <cstdint>

namespace vudero {

enum ArchiveKind : int { kHourly = 0, kDaily = 1, kMonthly = 2, kEvents = 3 };
inline constexpr int kArchiveKindCount = 4;

// Systems the read plan can cover (the dialog offers six).
inline constexpr int kPlannedSystemCount = 6;

// One system spans 170 units of 64 records, split by eighths with truncation.
inline constexpr std::int32_t kSystemRecords = 170 * 64;

// First device record of ring (system, kind).
std::int32_t ArchiveRingStart(int system, int kind);
// One past the last device record of ring (system, kind).
std::int32_t ArchiveRingEnd(int system, int kind);
// Records in the ring of a kind: 6784, 1344, 1344, 1408.
std::int32_t ArchiveRingSize(int kind);

// The ring-relative index after the newest record, as the indicator keeps it
// (image of the indicator's 2400-byte block, after the byte reversal).
std::uint16_t ArchiveRingPointer(const std::uint8_t* indicatorImage, int system, int kind);

}  // namespace vudero
