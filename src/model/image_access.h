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
#include <cstring>

namespace vudero {

// First image index of the field of width w at device address A.
constexpr std::size_t ImageRange(std::size_t size, std::size_t A, std::size_t w) {
  return size - A - w;
}

// Lowest device address of the image span [off, off + L).
constexpr std::size_t DeviceAddress(std::size_t size, std::size_t off, std::size_t L) {
  return size - off - L;
}

namespace detail {

inline std::uint64_t ReadLe(const std::uint8_t* p, std::size_t w) {
  std::uint64_t v = 0;
  for (std::size_t i = w; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

inline std::uint64_t ReadBe(const std::uint8_t* p, std::size_t w) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < w; ++i) v = (v << 8) | p[i];
  return v;
}

inline void WriteLe(std::uint8_t* p, std::size_t w, std::uint64_t v) {
  for (std::size_t i = 0; i < w; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline const std::uint8_t* Field(const std::uint8_t* image, std::size_t size, std::size_t A,
                                 std::size_t w) {
  assert(A + w <= size);
  return image + ImageRange(size, A, w);
}

inline std::uint8_t* Field(std::uint8_t* image, std::size_t size, std::size_t A, std::size_t w) {
  assert(A + w <= size);
  return image + ImageRange(size, A, w);
}

inline float FloatFromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline std::uint32_t BitsFromFloat(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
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
  return static_cast<std::uint16_t>(detail::ReadLe(detail::Field(image, size, A, 2), 2));
}
inline std::int16_t ImageI16(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return static_cast<std::int16_t>(ImageU16(image, size, A));
}
inline std::uint32_t ImageU32(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return static_cast<std::uint32_t>(detail::ReadLe(detail::Field(image, size, A, 4), 4));
}
inline std::int32_t ImageI32(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return static_cast<std::int32_t>(ImageU32(image, size, A));
}
inline float ImageFloat(const std::uint8_t* image, std::size_t size, std::size_t A) {
  return detail::FloatFromBits(ImageU32(image, size, A));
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
  detail::WriteLe(detail::Field(image, size, A, 2), 2, v);
}
inline void SetImageU32(std::uint8_t* image, std::size_t size, std::size_t A, std::uint32_t v) {
  detail::WriteLe(detail::Field(image, size, A, 4), 4, v);
}
inline void SetImageFloat(std::uint8_t* image, std::size_t size, std::size_t A, float v) {
  SetImageU32(image, size, A, detail::BitsFromFloat(v));
}

// --- big-endian readers out of device-order memory ---

inline std::uint16_t BeU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(detail::ReadBe(p, 2));
}
inline std::int16_t BeI16(const std::uint8_t* p) { return static_cast<std::int16_t>(BeU16(p)); }
inline std::uint32_t BeU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(detail::ReadBe(p, 4));
}
inline std::int32_t BeI32(const std::uint8_t* p) { return static_cast<std::int32_t>(BeU32(p)); }
inline float BeFloat(const std::uint8_t* p) { return detail::FloatFromBits(BeU32(p)); }
inline int Bcd(const std::uint8_t* p) { return BcdValue(*p); }

// --- big-endian writers into device-order memory (simulator, tests) ---

inline void SetBeU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
inline void SetBeU32(std::uint8_t* p, std::uint32_t v) {
  SetBeU16(p, static_cast<std::uint16_t>(v >> 16));
  SetBeU16(p + 2, static_cast<std::uint16_t>(v));
}
inline void SetBeFloat(std::uint8_t* p, float v) { SetBeU32(p, detail::BitsFromFloat(v)); }

}  // namespace vudero
