// SPDX-License-Identifier: Apache-2.0
#include "sim/wire_crc.h"

#include <array>

namespace vudero::sim {
namespace {

// Computes the frame CRC from a 256-entry table built at compile time, and uses it to seal or
// check the last two bytes of a frame, low byte first. Frames shorter than the CRC are left alone
// by SealFrame and fail IsSealed.
constexpr std::size_t kCrcLength = 2;

// What eight shifts through the polynomial make of each low byte.
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned value = 0; value < table.size(); ++value) {
    unsigned remainder = value;
    // Reflected form: each step shifts right and folds in the polynomial when the bit shifted out
    // was 1.
    for (int shift = 0; shift < 8; ++shift) remainder = (remainder >> 1) ^ ((remainder & 1U) != 0 ? 0xA001U : 0U);
    table[value] = static_cast<std::uint16_t>(remainder);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t WireCrc(std::span<const std::uint8_t> bytes) {
  unsigned crc = 0xFFFF;
  // The low byte of the running CRC, combined with the input byte, picks the table entry, while
  // the high byte shifts down into place.
  for (const std::uint8_t byte : bytes) crc = (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFFU];
  return static_cast<std::uint16_t>(crc);
}

void SealFrame(std::span<std::uint8_t> frame) {
  if (frame.size() < kCrcLength) return;
  const std::uint16_t crc = WireCrc(frame.first(frame.size() - kCrcLength));
  frame[frame.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
  frame[frame.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool IsSealed(std::span<const std::uint8_t> frame) {
  if (frame.size() < kCrcLength) return false;
  const std::uint16_t crc = WireCrc(frame.first(frame.size() - kCrcLength));
  return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

}  // namespace vudero::sim
