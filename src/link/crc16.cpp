// SPDX-License-Identifier: Apache-2.0
#include "link/crc16.h"

namespace vudero {

// Folds one byte in, least significant bit first, so calls chained from kCrc16Initial give the
// same value as Crc16 over the whole run.
std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte) {
  crc ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    crc = (crc & 1U) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U) : static_cast<std::uint16_t>(crc >> 1);
  }
  return crc;
}

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count) {
  std::uint16_t crc = kCrc16Initial;
  for (std::size_t i = 0; i < count; ++i) crc = Crc16Update(crc, bytes[i]);
  return crc;
}

}  // namespace vudero
