// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two byte orders of device data, spelt out once. The device's memory
// block and the frame headers are big-endian; archive and event records,
// the byte-reversed images and the frame CRC are little-endian.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vudero {

// --- any width up to 8 bytes ---

constexpr std::uint64_t ReadLe(const std::uint8_t* p, std::size_t width) {
  // Walks from the highest address down, so the last byte ends up most significant: 34 12 with
  // width 2 gives 0x1234, and width 0 gives 0.
  std::uint64_t v = 0;
  for (std::size_t i = width; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// The first byte is the most significant: 12 34 gives 0x1234.
constexpr std::uint64_t ReadBe(const std::uint8_t* p, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

// The lowest byte of v goes to p[0], and bits of v beyond width bytes are dropped.
constexpr void WriteLe(std::uint8_t* p, std::size_t width, std::uint64_t v) {
  for (std::size_t i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr void WriteBe(std::uint8_t* p, std::size_t width, std::uint64_t v) {
  // Fills from the last byte back, shifting v after each one, so p[width-1] takes its lowest byte.
  for (std::size_t i = width; i-- > 0; v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

// --- little-endian ---

constexpr std::uint16_t LeU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(ReadLe(p, 2)); }
// The 16 bits are reinterpreted as two's complement: FF FF gives -1.
constexpr std::int16_t LeI16(const std::uint8_t* p) { return static_cast<std::int16_t>(LeU16(p)); }
constexpr std::uint32_t LeU32(const std::uint8_t* p) { return static_cast<std::uint32_t>(ReadLe(p, 4)); }
// Reinterprets the 32 bits as a float with no numeric conversion; bit_cast compiles only when
// float is 32 bits wide.
constexpr float LeFloat(const std::uint8_t* p) { return std::bit_cast<float>(LeU32(p)); }

constexpr void SetLeU16(std::uint8_t* p, std::uint16_t v) { WriteLe(p, 2, v); }
constexpr void SetLeU32(std::uint8_t* p, std::uint32_t v) { WriteLe(p, 4, v); }
constexpr void SetLeFloat(std::uint8_t* p, float v) { SetLeU32(p, std::bit_cast<std::uint32_t>(v)); }

// --- big-endian ---

constexpr std::uint16_t BeU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(ReadBe(p, 2)); }
constexpr std::int16_t BeI16(const std::uint8_t* p) { return static_cast<std::int16_t>(BeU16(p)); }
constexpr std::uint32_t BeU32(const std::uint8_t* p) { return static_cast<std::uint32_t>(ReadBe(p, 4)); }
// Uses the same reinterpretation as the signed 16-bit readers: 80 00 00 00 gives the lowest int32.
constexpr std::int32_t BeI32(const std::uint8_t* p) { return static_cast<std::int32_t>(BeU32(p)); }
constexpr float BeFloat(const std::uint8_t* p) { return std::bit_cast<float>(BeU32(p)); }

constexpr void SetBeU16(std::uint8_t* p, std::uint16_t v) { WriteBe(p, 2, v); }
constexpr void SetBeU32(std::uint8_t* p, std::uint32_t v) { WriteBe(p, 4, v); }
constexpr void SetBeFloat(std::uint8_t* p, float v) { SetBeU32(p, std::bit_cast<std::uint32_t>(v)); }

}  // namespace vudero
