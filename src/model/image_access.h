// SPDX-License-Identifier: Apache-2.0
#pragma once
// Field access for the byte-reversed device images and for device-order
// memory (archive records, indicator slots).
//
// An image of `size` bytes holds device byte A at index size - 1 - A, so a
// big-endian field of width w at device address A lies at image bytes
// size - A - w .. size - 1 - A and reads there as a little-endian number.
// Every address used by the decoders is a constant of the memory layout;
// the asserts catch a wrong table entry, not bad device data.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "bytes/byte_order.h"

namespace vudero {

// First image index of the field of width w at device address A.
constexpr std::size_t ImageRange(std::size_t size, std::size_t A, std::size_t w) { return size - A - w; }

// Lowest device address of the image span [off, off + L).
constexpr std::size_t DeviceAddress(std::size_t size, std::size_t off, std::size_t L) { return size - off - L; }

namespace detail {

inline const std::uint8_t* Field(const std::uint8_t* image, std::size_t size, std::size_t A, std::size_t w) {
  assert(A + w <= size);
  return image + ImageRange(size, A, w);
}

inline std::uint8_t* Field(std::uint8_t* image, std::size_t size, std::size_t A, std::size_t w) {
  assert(A + w <= size);
  return image + ImageRange(size, A, w);
}

}  // namespace detail

// Packed BCD byte to its number (0x59 -> 59). Nibbles above 9 are taken at
// face value, as the device never sends them.
constexpr int BcdValue(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

// --- readers out of a byte-reversed image, field at device address A ---

inline std::uint8_t ImageU8(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return *detail::Field(image, size, A, 1);
}
inline std::uint16_t ImageU16(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return LeU16(detail::Field(image, size, A, 2));
}
inline std::int16_t ImageI16(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return static_cast<std::int16_t>(ImageU16(image, size, A));
}
inline std::uint32_t ImageU32(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return LeU32(detail::Field(image, size, A, 4));
}
inline std::int32_t ImageI32(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return static_cast<std::int32_t>(ImageU32(image, size, A));
}
inline float ImageFloat(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return LeFloat(detail::Field(image, size, A, 4));
}
inline int ImageBcd(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return BcdValue(ImageU8(image, size, A));
}

// The readers bound to one image, for decoders that read many fields.
struct ImageReader {
  const std::uint8_t* image;
  std::size_t size;
  std::uint8_t u8(std::size_t A) const { return ImageU8(image, size, A); }
  std::uint16_t u16(std::size_t A) const { return ImageU16(image, size, A); }
  std::int16_t i16(std::size_t A) const { return ImageI16(image, size, A); }
  std::uint32_t u32(std::size_t A) const { return ImageU32(image, size, A); }
  std::int32_t i32(std::size_t A) const { return ImageI32(image, size, A); }
  float f(std::size_t A) const { return ImageFloat(image, size, A); }
};

// --- writers into a byte-reversed image, field at device address A ---

inline void SetImageU8(std::uint8_t* image, std::size_t size, std::size_t A, std::uint8_t v) {
  *detail::Field(image, size, A, 1) = v;
}
inline void SetImageU16(std::uint8_t* image, std::size_t size, std::size_t A, std::uint16_t v) {
  SetLeU16(detail::Field(image, size, A, 2), v);
}
inline void SetImageU32(std::uint8_t* image, std::size_t size, std::size_t A, std::uint32_t v) {
  SetLeU32(detail::Field(image, size, A, 4), v);
}
inline void SetImageFloat(std::uint8_t* image, std::size_t size, std::size_t A, float v) {
  SetLeFloat(detail::Field(image, size, A, 4), v);
}

// --- device-order memory ---
// Its big-endian numbers read with BeU16, BeU32, BeFloat and the rest of
// bytes/byte_order.h.

inline int Bcd(const std::uint8_t* p) { return BcdValue(*p); }

}  // namespace vudero
