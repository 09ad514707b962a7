// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writers and readers for the device's two byte orders: the memory block is
// big-endian, archive and event records are little-endian as stored.

#include <cstdint>
#include <cstring>

namespace vudero::sim {

inline void PutBe(std::uint8_t* p, int width, std::uint32_t value) {
  for (int i = width - 1; i >= 0; --i, value >>= 8) p[i] = static_cast<std::uint8_t>(value);
}

inline void PutLe(std::uint8_t* p, int width, std::uint32_t value) {
  for (int i = 0; i < width; ++i, value >>= 8) p[i] = static_cast<std::uint8_t>(value);
}

inline std::uint32_t GetBe(const std::uint8_t* p, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

inline std::uint32_t GetLe(const std::uint8_t* p, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

inline float BitsFloat(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline void PutBeFloat(std::uint8_t* p, float f) { PutBe(p, 4, FloatBits(f)); }
inline void PutLeFloat(std::uint8_t* p, float f) { PutLe(p, 4, FloatBits(f)); }
inline float GetBeFloat(const std::uint8_t* p) { return BitsFloat(GetBe(p, 4)); }
inline float GetLeFloat(const std::uint8_t* p) { return BitsFloat(GetLe(p, 4)); }

// Packed BCD of 0..99.
inline std::uint8_t ToBcd(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

// -1 when a nibble is not a decimal digit.
inline int FromBcd(std::uint8_t bcd) {
  const int high = bcd >> 4, low = bcd & 0x0F;
  if (high > 9 || low > 9) return -1;
  return high * 10 + low;
}

}  // namespace vudero::sim
