// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device memory written in device order (big-endian, ascending addresses),
// turned into a byte-reversed image the way the reads do it. Tests set
// fields by device address so that the address rule is checked, not
// assumed.

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/image_access.h"

namespace vudero::testing {

template <std::size_t N>
struct DeviceMemory {
  std::array<std::uint8_t, N> bytes{};

  DeviceMemory& U8(std::size_t A, std::uint8_t v) {
    bytes[A] = v;
    return *this;
  }
  DeviceMemory& U16(std::size_t A, std::uint16_t v) {
    SetBeU16(&bytes[A], v);
    return *this;
  }
  DeviceMemory& U32(std::size_t A, std::uint32_t v) {
    SetBeU32(&bytes[A], v);
    return *this;
  }
  DeviceMemory& F(std::size_t A, float v) {
    SetBeFloat(&bytes[A], v);
    return *this;
  }

  std::array<std::uint8_t, N> Image() const {
    std::array<std::uint8_t, N> image{};
    std::reverse_copy(bytes.begin(), bytes.end(), image.begin());
    return image;
  }
};

}  // namespace vudero::testing
