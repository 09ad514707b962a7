// SPDX-License-Identifier: Apache-2.0
// The simulator's own frame check, replies and record packing against
// frames written out byte by byte: the simulator shares none of this with
// the program, so these bytes are what both sides must agree on.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sim/block_layout.h"
#include "sim/record_packer.h"
#include "sim/wire_crc.h"
#include "sim/wire_frames.h"
#include "sim_test_support.h"

namespace vudero::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sealed frames: the first two are the read and write examples every
// Modbus description carries, the third the heat meter's block request.
const std::vector<Bytes> kKnownFrames = {
    {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD},
    {0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02, 0x92, 0x30},
    {0x01, 0x03, 0x00, 0x00, 0x02, 0x31, 0x85, 0x7E},
    {0x41, 0x41, 0x12, 0x34, 0x05, 0x14, 0x74, 0xEC},
    {0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x10, 0x08},
};

TEST(WireCrc, MatchesTheCheckValueAndKnownFrames) {
  const std::string check = "123456789";
  EXPECT_EQ(WireCrc(Bytes(check.begin(), check.end())), 0x4B37);
  for (const Bytes& known : kKnownFrames) {
    SCOPED_TRACE(::testing::PrintToString(known));
    EXPECT_TRUE(IsSealed(known));
    Bytes frame = known;
    frame[frame.size() - 2] = frame[frame.size() - 1] = 0;
    SealFrame(frame);
    EXPECT_EQ(frame, known);
  }
}

TEST(WireCrc, AnyFlippedBitBreaksTheSeal) {
  const Bytes& known = kKnownFrames[1];
  for (std::size_t bit = 0; bit < known.size() * 8; ++bit) {
    Bytes frame = known;
    frame[bit / 8] ^= static_cast<std::uint8_t>(1U << (bit % 8));
    EXPECT_FALSE(IsSealed(frame)) << "bit " << bit;
  }
  EXPECT_FALSE(IsSealed(Bytes{0xFF}));
}

TEST(WireFrames, RepliesCarryTheKnownBytes) {
  const Bytes data = {0xDE, 0xAD, 0xBE, 0xEF};
  EXPECT_EQ(ReadReplyFrame(0x01, kReadRegisters, data, data.size()),
            (Bytes{0x01, 0x03, 0x04, 0xDE, 0xAD, 0xBE, 0xEF, 0x61, 0xD6}));
  // Packed records: the count byte is the low byte of the decoded length.
  EXPECT_EQ(ReadReplyFrame(0x41, kReadRecords, {}, 2 * kArchiveRecordSize), (Bytes{0x41, 0x41, 0xC0, 0x11, 0xD4}));
  EXPECT_EQ(WriteReplyFrame(kKnownFrames[1]), kKnownFrames[4]);
  EXPECT_EQ(ExceptionReplyFrame(0x41, kReadRegisters, 0x03), (Bytes{0x41, 0x83, 0x03, 0x00, 0xE5}));
}

TEST(RecordPacker, PacksAgainstThePreviousRecord) {
  Bytes records(3 * kArchiveRecordSize);
  std::iota(records.begin(), records.begin() + kArchiveRecordSize, std::uint8_t{0});
  std::copy_n(records.begin(), kArchiveRecordSize, records.begin() + kArchiveRecordSize);
  records[kArchiveRecordSize + 5] = 0xA7;
  records[kArchiveRecordSize + 95] = 0x00;
  std::copy_n(records.begin() + kArchiveRecordSize, kArchiveRecordSize, records.begin() + 2 * kArchiveRecordSize);

  Bytes expected(records.begin(), records.begin() + kArchiveRecordSize);  // the first record plain
  // Five repeats, a literal 0xA7, 89 repeats, a literal 0x00; then a record
  // all repeats.
  const Bytes second = {0xE0, 0x29, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00};
  expected.insert(expected.end(), second.begin(), second.end());
  expected.insert(expected.end(), 12, 0x00);
  EXPECT_EQ(PackArchiveRecords(records), expected);

  // A partial record at the end is not sent; nothing gives nothing.
  records.push_back(0x55);
  EXPECT_EQ(PackArchiveRecords(records), expected);
  EXPECT_TRUE(PackArchiveRecords(Bytes(kArchiveRecordSize - 1)).empty());
}

TEST(WireFrames, TheDeviceAnswersARequestWrittenOut) {
  testing::DeviceUnderTest d;
  const auto replies = d.Send({0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B});
  ASSERT_EQ(replies.size(), 1u);
  const Bytes& reply = replies[0];
  ASSERT_EQ(reply.size(), 9u);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), (Bytes{0x01, 0x03, 0x04}));
  EXPECT_EQ(Bytes(reply.begin() + 3, reply.end() - 2), d.Registers(0, 4));
  EXPECT_TRUE(IsSealed(reply));
  // The same request with its CRC bytes swapped is noise to the device.
  EXPECT_TRUE(d.Send({0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0x0B, 0xC4}).empty());
}

}  // namespace
}  // namespace vudero::sim
