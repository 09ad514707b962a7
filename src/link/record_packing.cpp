// SPDX-License-Identifier: Apache-2.0
#include "link/record_packing.h"

#include <limits>

namespace vudero {

void RecordUnpacker::Reset() {
  unpackedCount = 0;
  refRecord.fill(0);
  previous_ = 0;
  bitPosition_ = 0;
  literalPending_ = false;
}

void RecordUnpacker::Emit(std::uint8_t value, std::uint8_t* buffer, std::size_t& count, std::size_t capacity) {
  // Bytes past capacity are counted but not stored, so count reports the full unpacked length.
  if (count < capacity) buffer[count] = value;
  ++count;
  ++unpackedCount;
}

void RecordUnpacker::UnpackByte(std::uint8_t x, std::uint8_t* buffer, std::size_t& count) {
  UnpackByte(x, buffer, count, std::numeric_limits<std::size_t>::max());
}

void RecordUnpacker::UnpackByte(std::uint8_t x, std::uint8_t* buffer, std::size_t& count, std::size_t capacity) {
  // w holds the new byte in its high half and the previous byte in its low half. A field at
  // bitPosition_ may therefore start in the previous byte.
  const unsigned w = static_cast<unsigned>(x) * 256U + previous_;
  previous_ = x;
  // The first record is literal and becomes the reference. bitPosition_ 8 points at bit 0 of this
  // byte inside w, the bit that the next byte's w will read first.
  if (unpackedCount < static_cast<std::int32_t>(kPackedRecordSize)) {
    refRecord[static_cast<std::size_t>(unpackedCount) % kPackedRecordSize] = x;
    Emit(x, buffer, count, capacity);
    literalPending_ = false;
    bitPosition_ = 8;
    return;
  }
  for (;;) {
    if (!literalPending_) {
      if (bitPosition_ > 15) break;
      // A 0 flag repeats the byte at the same position of the previous record, and a 1 announces 8
      // literal bits.
      if ((w >> bitPosition_) & 1U) {
        literalPending_ = true;
      } else {
        Emit(refRecord[static_cast<std::size_t>(unpackedCount) % kPackedRecordSize], buffer, count, capacity);
      }
      ++bitPosition_;
    } else {
      // A literal needs bits bitPosition_ to bitPosition_ + 7 of w, which fit only while
      // bitPosition_ is at most 8.
      if (bitPosition_ > 8) break;
      const auto value = static_cast<std::uint8_t>(w >> bitPosition_);
      refRecord[static_cast<std::size_t>(unpackedCount) % kPackedRecordSize] = value;
      Emit(value, buffer, count, capacity);
      literalPending_ = false;
      bitPosition_ += 8;
    }
  }
  // The next byte shifts this one into the low half of w. For example, a literal pending at bit 12
  // becomes bit 4: the 4 high bits of this byte and the 4 low bits of the next.
  bitPosition_ -= 8;
}

namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Bits fill each byte from its least significant bit up, and a new byte is started whenever the
  // last one is full.
  void Put(bool bit) {
    if (used_ == 0) out_.push_back(0);
    if (bit) out_.back() = static_cast<std::uint8_t>(out_.back() | (1U << used_));
    used_ = (used_ + 1) % 8;
  }
  // Ones in the rest of the last byte: a 1 flag with no literal after it
  // decodes to nothing, a 0 would repeat a byte.
  void PadWithOnes() {
    while (used_ != 0) Put(true);
  }

 private:
  std::vector<std::uint8_t>& out_;
  unsigned used_ = 0;
};

}  // namespace

std::vector<std::uint8_t> PackRecords(const std::uint8_t* records, std::size_t recordCount) {
  std::vector<std::uint8_t> wire;
  if (recordCount == 0) return wire;
  // The first record is copied verbatim, matching the unpacker, which takes its first record
  // literally as the reference.
  wire.assign(records, records + kPackedRecordSize);
  BitWriter bits(wire);
  const std::size_t total = recordCount * kPackedRecordSize;
  for (std::size_t i = kPackedRecordSize; i < total; ++i) {
    // A byte equal to the one a record earlier costs a single 0 bit. Any other byte costs a 1 bit
    // and then its 8 bits, low bit first.
    if (records[i] == records[i - kPackedRecordSize]) {
      bits.Put(false);
      continue;
    }
    bits.Put(true);
    for (unsigned bit = 0; bit < 8; ++bit) bits.Put((records[i] >> bit) & 1U);
  }
  bits.PadWithOnes();
  return wire;
}

}  // namespace vudero
