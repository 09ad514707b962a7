// SPDX-License-Identifier: Apache-2.0
#include "memory_device.h"

#include <algorithm>

#include "link/frames.h"
#include "link/record_packing.h"

namespace vudero::testing {

// Answers three function codes from memory_ and records_. An unknown code or an out-of-range
// request gives an empty answer, which the peer treats as silence. The lock guards against
// Memory() being called from the test thread.
Bytes MemoryDevice::Answer(const Bytes& frame) {
  std::lock_guard lock(mutex_);
  // Reads a big-endian 16-bit field at the given offset.
  const auto word = [&frame](std::size_t at) { return static_cast<std::size_t>(frame[at] << 8 | frame[at + 1]); };
  switch (frame[1]) {
    case kFunctionRegisterRead: {
      // Register start and count are in 16-bit words, so start 3 with count 2 covers bytes 6
      // through 9.
      const std::size_t start = word(2) * 2;
      const std::size_t length = word(4) * 2;
      if (start + length > memory_.size()) return {};
      return BuildReadReply(address_, frame[1], memory_.data() + start, length);
    }
    case kFunctionRecordRead: {
      // The record index is 24 bits with frame[4] as its high byte: frame[2]=0x01, frame[3]=0x02,
      // frame[4]=0 gives 258.
      const std::size_t first = static_cast<std::size_t>(frame[4] << 16 | frame[2] << 8 | frame[3]);
      const std::size_t count = frame[5];
      if ((first + count) * kPackedRecordSize > records_.size()) return {};
      const auto wire = PackRecords(records_.data() + first * kPackedRecordSize, count);
      return BuildReadReply(address_, frame[1], wire.data(), wire.size(), count * kPackedRecordSize);
    }
    case kFunctionRegisterWrite: {
      const std::size_t start = word(2) * 2;
      // Here the data length is the byte count at offset 6, and the data starts at offset 7. The
      // reply echoes the start and the register count.
      const std::size_t length = frame[6];
      if (start + length > memory_.size()) return {};
      std::copy_n(frame.begin() + 7, length, memory_.begin() + static_cast<std::ptrdiff_t>(start));
      const auto reply =
          BuildWriteReply(address_, static_cast<std::uint16_t>(word(2)), static_cast<std::uint16_t>(word(4)));
      return Bytes(reply.begin(), reply.end());
    }
    default:
      return {};
  }
}

Bytes MemoryDevice::Memory() const {
  std::lock_guard lock(mutex_);
  return memory_;
}

Bytes MemoryDevice::Pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  // The sequence is deterministic for each seed. Each output byte takes bits 16 to 23 of the
  // state.
  unsigned state = seed * 2654435761U + 1;
  for (auto& b : bytes) {
    state = state * 1103515245U + 12345U;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

Bytes MemoryDevice::Records(std::size_t count, unsigned seed) {
  Bytes records = Pattern(count * kPackedRecordSize, seed);
  // The first record keeps the pure pattern. Each later byte is compared while it still holds its
  // pattern value, and the previous record is already final when it is copied.
  for (std::size_t i = kPackedRecordSize; i < records.size(); ++i) {
    // About one byte in eight changes from one record to the next.
    if ((records[i] & 7U) != 0) records[i] = records[i - kPackedRecordSize];
  }
  return records;
}

}  // namespace vudero::testing
