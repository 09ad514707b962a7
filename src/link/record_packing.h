// SPDX-License-Identifier: Apache-2.0
#pragma once
// Packed record data of the record read (function 0x41). The first 96-byte
// record of a reply travels plain; after it comes a bit stream, least
// significant bit first: a 0 flag repeats the byte at the same position of
// the previous record, a 1 flag is followed by the 8 bits of a new byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vudero {

inline constexpr std::size_t kPackedRecordSize = 96;

class RecordUnpacker {
 public:
  // Bytes produced in the current reply; reset before each reply's data.
  std::int32_t unpackedCount = 0;  // UnpackedCount
  // The previous record, byte by byte: what a 0 flag repeats.
  std::array<std::uint8_t, kPackedRecordSize> refRecord{};  // RefRecord

  void Reset();
  // Feeds one wire byte; decoded bytes go to buffer[count...].
  void UnpackByte(std::uint8_t x, std::uint8_t* buffer, std::size_t& count);
  // As above, but bytes that would land at or beyond capacity are not stored
  // (count still advances, so the caller sees the overlong reply).
  void UnpackByte(std::uint8_t x, std::uint8_t* buffer, std::size_t& count, std::size_t capacity);

 private:
  void Emit(std::uint8_t value, std::uint8_t* buffer, std::size_t& count, std::size_t capacity);

  std::uint8_t previous_ = 0;
  int bitPosition_ = 0;
  bool literalPending_ = false;
};

// The wire bytes a device sends for recordCount consecutive records of 96
// bytes; unused bits of the last byte are 1 so that they decode to nothing.
std::vector<std::uint8_t> PackRecords(const std::uint8_t* records, std::size_t recordCount);

}  // namespace vudero
