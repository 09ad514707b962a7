// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_rings.h"

#include "bytes/byte_order.h"

namespace vudero {
namespace {

constexpr std::int32_t kUnitRecords = 64;
constexpr std::int32_t kSystemUnits = 170;

// Ring offsets inside a system: units 0, 170*5/8, 170*6/8, 170*7/8.
constexpr std::int32_t RingUnit(int kind) { return kind == kHourly ? 0 : kSystemUnits * (4 + kind) / 8; }

constexpr std::size_t kPointerBase = 216;
constexpr std::size_t kSystemBlockStride = 132;

}  // namespace

// Each system occupies kSystemRecords records, so system s begins at s × 10880.
std::int32_t ArchiveRingStart(int system, int kind) { return kSystemRecords * system + RingUnit(kind) * kUnitRecords; }

std::int32_t ArchiveRingEnd(int system, int kind) {
  // The event ring, last of a system, ends where the next system's hourly ring begins.
  return kind < kEvents ? ArchiveRingStart(system, kind + 1) : ArchiveRingStart(system + 1, kHourly);
}

// Every system has the same ring sizes, so they are measured on system 0.
std::int32_t ArchiveRingSize(int kind) { return ArchiveRingEnd(0, kind) - ArchiveRingStart(0, kind); }

std::uint16_t ArchiveRingPointer(const std::uint8_t* indicatorImage, int system, int kind) {
  // Each system's pointers start 132 bytes after the previous system's, from offset 216. They are
  // two bytes per kind, little-endian, in kind order.
  return LeU16(indicatorImage + kPointerBase + kSystemBlockStride * system + std::size_t{2} * kind);
}

}  // namespace vudero
