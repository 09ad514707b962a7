// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "link/record_packing.h"

namespace vudero {
namespace {

std::vector<std::uint8_t> Unpack(const std::vector<std::uint8_t>& wire) {
  RecordUnpacker unpacker;
  unpacker.Reset();
  std::vector<std::uint8_t> out(wire.size() * 8 + kPackedRecordSize);
  std::size_t count = 0;
  for (std::uint8_t x : wire) unpacker.UnpackByte(x, out.data(), count);
  out.resize(count);
  return out;
}

// Records that exercise the decoder: a plain first record, a record equal to
// it (flags only), and records where changed bytes sit at odd bit offsets so
// that literals straddle two wire bytes.
std::vector<std::uint8_t> MakeRecords(std::size_t count, unsigned seed) {
  std::vector<std::uint8_t> records(count * kPackedRecordSize);
  for (std::size_t i = 0; i < kPackedRecordSize; ++i) records[i] = static_cast<std::uint8_t>(i * 7 + seed);
  for (std::size_t r = 1; r < count; ++r) {
    for (std::size_t i = 0; i < kPackedRecordSize; ++i) {
      const std::size_t at = r * kPackedRecordSize + i;
      records[at] = records[at - kPackedRecordSize];
      if ((i * (r + seed)) % 5 == 1) records[at] = static_cast<std::uint8_t>(records[at] ^ (0x5A + r));
    }
  }
  return records;
}

TEST(RecordPacking, RoundTrips) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> records;
  };
  std::vector<std::uint8_t> allChanged(3 * kPackedRecordSize);
  for (std::size_t i = 0; i < allChanged.size(); ++i) allChanged[i] = static_cast<std::uint8_t>(i / 3 + i);
  const Case cases[] = {
      {"one plain record", MakeRecords(1, 1)},
      {"identical records (flags only)", std::vector<std::uint8_t>(4 * kPackedRecordSize, 0x42)},
      {"mixed changes", MakeRecords(20, 3)},
      {"every byte a literal", allChanged},
      {"ten records", MakeRecords(10, 11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto wire = PackRecords(c.records.data(), c.records.size() / kPackedRecordSize);
    EXPECT_EQ(Unpack(wire), c.records);
  }
}

TEST(RecordPacking, LiteralStraddlesTwoWireBytes) {
  // Second record differs from the first only in its byte 1: flag 0, then
  // flag 1 and the literal 0xC3 in bits 2..9, then 94 zero flags.
  std::vector<std::uint8_t> records(2 * kPackedRecordSize, 0x10);
  records[kPackedRecordSize + 1] = 0xC3;
  const auto wire = PackRecords(records.data(), 2);
  // Flags 0,1 then C3 LSB first: bits 2..7 of byte 0 hold the low six bits
  // (0x03 -> 1,1,0,0,0,0), bits 0..1 of the next byte hold the top two (1,1).
  ASSERT_GE(wire.size(), kPackedRecordSize + 2);
  EXPECT_EQ(wire[kPackedRecordSize], 0x0E);
  EXPECT_EQ(wire[kPackedRecordSize + 1] & 0x03, 0x03);
  EXPECT_EQ(Unpack(wire), records);
}

TEST(RecordPacking, TrailingOnesDecodeToNothingZerosToExtraBytes) {
  // Whole records always fill whole wire bytes (96 flags plus 8 bits per
  // literal), so unused bits only appear when a stream ends inside a byte.
  // A 1 flag with no literal after it yields nothing; each 0 flag repeats a
  // byte and makes the reply longer than expected.
  std::vector<std::uint8_t> records(2 * kPackedRecordSize, 0x77);
  records[kPackedRecordSize + 95] = 0x01;
  auto wire = PackRecords(records.data(), 2);
  ASSERT_EQ(wire.size(), kPackedRecordSize + 13);
  EXPECT_EQ(Unpack(wire), records);

  struct Case {
    std::uint8_t tail;
    std::size_t extra;
  };
  for (const Case c : {Case{0xFF, 0}, Case{0xFE, 1}, Case{0xF0, 4}, Case{0x00, 8}}) {
    SCOPED_TRACE(static_cast<int>(c.tail));
    auto withTail = wire;
    withTail.push_back(c.tail);
    const auto decoded = Unpack(withTail);
    ASSERT_EQ(decoded.size(), records.size() + c.extra);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded.begin(), decoded.begin() + records.size()), records);
  }
}

TEST(RecordPacking, CapacityStopsStoresButKeepsCounting) {
  const auto records = MakeRecords(3, 5);
  const auto wire = PackRecords(records.data(), 3);
  std::vector<std::uint8_t> small(100, 0xEE);
  RecordUnpacker unpacker;
  unpacker.Reset();
  std::size_t count = 0;
  for (std::uint8_t x : wire) unpacker.UnpackByte(x, small.data(), count, 90);
  EXPECT_EQ(count, records.size());
  EXPECT_EQ(std::vector<std::uint8_t>(small.begin(), small.begin() + 90),
            std::vector<std::uint8_t>(records.begin(), records.begin() + 90));
  EXPECT_EQ(small[90], 0xEE);
}

TEST(RecordPacking, ResetMakesEachReplyDecodeOnItsOwn) {
  const auto first = MakeRecords(4, 2);
  const auto second = MakeRecords(3, 9);
  RecordUnpacker unpacker;
  unpacker.Reset();
  std::vector<std::uint8_t> out(first.size() + second.size());
  std::size_t count = 0;
  for (std::uint8_t x : PackRecords(first.data(), 4)) unpacker.UnpackByte(x, out.data(), count);
  unpacker.unpackedCount = 0;  // what the block reader does before each reply
  for (std::uint8_t x : PackRecords(second.data(), 3)) unpacker.UnpackByte(x, out.data(), count);
  ASSERT_EQ(count, out.size());
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + first.size()), first);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + first.size(), out.end()), second);
}

}  // namespace
}  // namespace vudero
