// SPDX-License-Identifier: Apache-2.0
#pragma once
// The frame check a device computes: CRC-16/MODBUS (reflected polynomial
// 0xA001, start 0xFFFF, no final exclusive-or), low byte first at the end
// of every frame. Worked out a byte at a time from a table, apart from the
// program's own, so that a slip on either side shows in the other.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vudero::sim {

std::uint16_t WireCrc(std::span<const std::uint8_t> bytes);
// Writes the CRC of all but the last two bytes into the last two.
void SealFrame(std::span<std::uint8_t> frame);
// Whether the last two bytes are the CRC of the ones before them.
bool IsSealed(std::span<const std::uint8_t> frame);

}  // namespace vudero::sim
