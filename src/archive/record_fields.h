// SPDX-License-Identifier: Apache-2.0
#pragma once
// Field positions of the 96-byte archive record and the 16-byte event
// record. The device stores these records little-endian, unlike its
// configuration block, so they are read with the little-endian readers of
// bytes/byte_order.h rather than with the image readers.

#include <cstddef>
#include <cstdint>

#include "bytes/byte_order.h"

namespace vudero {

inline constexpr std::size_t kEventRecordSize = 16;

namespace record {
inline constexpr std::size_t Hour = 0, Day = 1, Month = 2, Year = 3;
// Totals: a 32-bit whole part followed by a single-precision fraction.
inline constexpr std::size_t M1 = 4, M2 = 12, V1 = 20, V2 = 28, Q = 36;
inline constexpr std::size_t T1 = 44, T2 = 46, T3 = 48;
inline constexpr std::size_t P1 = 50, P2 = 52, P3 = 54;
inline constexpr std::size_t Terr = 56, Tdt = 60, Tgmax = 64, Tgmin = 68, Tall = 72;
inline constexpr std::size_t Number = 88;
inline constexpr std::size_t Faults = 92;
inline constexpr std::uint8_t kEmptyHour = 0xFF;
}  // namespace record

namespace event {
inline constexpr std::size_t Second = 0, Minute = 1, Hour = 2, Day = 3, Month = 4, Year = 5;
inline constexpr std::size_t Code = 6, What = 8, Count = 10;
}  // namespace event

// Whole part plus fraction of the total at `offset` of a record.
inline double RecordTotal(const std::uint8_t* rec, std::size_t offset) {
  return static_cast<double>(LeU32(rec + offset)) + static_cast<double>(LeFloat(rec + offset + 4));
}

// A stamp byte's two hex digits read as a decimal number; a byte with a
// digit A..F gives `fallback`.
constexpr int StampValue(std::uint8_t b, int fallback) {
  return (b >> 4) > 9 || (b & 0x0F) > 9 ? fallback : (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace vudero
