// SPDX-License-Identifier: Apache-2.0
#pragma once
// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final
// exclusive-or; frames carry it low byte first.

#include <cstddef>
#include <cstdint>

namespace vudero {

inline constexpr std::uint16_t kCrc16Initial = 0xFFFF;

std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte);
std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count);

}  // namespace vudero
