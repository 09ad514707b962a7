// SPDX-License-Identifier: Apache-2.0
// The device side of the protocol, driven with the link's own frame builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "link/frames.h"
#include "link/record_packing.h"
#include "sim/block_layout.h"
#include "sim/heat_device.h"
#include "sim/indicator_device.h"
#include "sim_test_support.h"

namespace vudero::sim {
namespace {

using testing::DeviceUnderTest;

// The frame builders return fixed 8-byte arrays, while Send takes a vector of bytes.
std::vector<std::uint8_t> AsVector(const std::array<std::uint8_t, 8>& a) { return {a.begin(), a.end()}; }

// The program's byte-reversed image of the block, and the write frame that
// carries one field of it (as its configuration writer builds them).
struct ProgramImage {
  // The reversal puts register address A of width w at image bytes kBlockSize - A - w through
  // kBlockSize - A - 1, the offset Set and WriteFrame both use.
  explicit ProgramImage(DeviceUnderTest& d) : bytes(d.Registers(0, kBlockSize)) {
    std::reverse(bytes.begin(), bytes.end());
  }
  void Set(int address, int width, std::uint32_t value) {
    // Little-endian into the reversed image is big-endian at the device's ascending addresses:
    // 0x2711 at A puts 0x27 at A and 0x11 at A + 1.
    PutLe(bytes.data() + kBlockSize - address - width, width, value);
  }
  std::vector<std::uint8_t> WriteFrame(std::uint8_t netAddress, int address, int width) const {
    return BuildImageWriteFrame(netAddress, bytes.data(), kBlockSize,
                                kBlockSize - static_cast<std::size_t>(address) - width,
                                static_cast<std::size_t>(width));
  }
  std::vector<std::uint8_t> bytes;
};

// Bytes from index 3 up to the last two go to the unpacker, leaving out the first three bytes and
// the trailing CRC. The count advanced by UnpackByte gives the unpacked length that trims the
// buffer.
std::vector<std::uint8_t> Unpack(const std::vector<std::uint8_t>& reply) {
  RecordUnpacker unpacker;
  unpacker.Reset();
  std::vector<std::uint8_t> out(reply.size() * 8 + 96);
  std::size_t count = 0;
  for (std::size_t i = 3; i + 2 < reply.size(); ++i) unpacker.UnpackByte(reply[i], out.data(), count);
  out.resize(count);
  return out;
}

TEST(RegisterRead, RepliesWithTheMemoryAndAGoodCrc) {
  DeviceUnderTest d;
  const auto replies = d.Send(AsVector(BuildRegisterReadRequest(1, 0, kBlockSize)));
  ASSERT_EQ(replies.size(), 1u);
  const auto& reply = replies[0];
  // A read of kBlockSize bytes comes back with five more: address, function 0x03, byte count and
  // two CRC bytes.
  ASSERT_EQ(reply.size(), kBlockSize + 5);
  EXPECT_EQ(reply[0], 1);
  EXPECT_EQ(reply[1], 0x03);
  EXPECT_TRUE(HasValidCrc(reply.data(), reply.size()));
  // The data is the register memory in ascending address order, not the reversed image the program
  // keeps.
  EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 3, reply.end() - 2), d.Registers(0, kBlockSize));
}

struct RecordCase {
  DeviceKind kind;
  std::uint32_t first;
  std::uint8_t count;
};

class RecordRead : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordRead, PackedReplyUnpacksToTheStoredRecords) {
  const RecordCase c = GetParam();
  DeviceUnderTest d(c.kind, 5, 2, 65);
  const auto replies = d.Send(AsVector(BuildRecordReadRequest(65, c.first, c.count)));
  ASSERT_EQ(replies.size(), 1u);
  const auto& reply = replies[0];
  // 0x41 marks a packed record reply, where a register read answers with 0x03.
  EXPECT_EQ(reply[1], 0x41);
  EXPECT_TRUE(HasValidCrc(reply.data(), reply.size()));
  // The records taken straight from the device are what the packed reply must decode to.
  std::vector<std::uint8_t> stored(c.count * kArchiveRecordSize);
  d.device->ReadRecords(c.first, c.count, stored.data());
  EXPECT_EQ(Unpack(reply), stored);
  EXPECT_LT(reply.size(), stored.size());  // packing pays off on real records
}

INSTANTIATE_TEST_SUITE_P(
    Spans, RecordRead,
    ::testing::Values(RecordCase{DeviceKind::Heat, 0, 20},
                      RecordCase{DeviceKind::Heat, 1530, 20},                   // hourly into daily records
                      RecordCase{DeviceKind::Heat, 2720, 10},                   // the last block of the archive read
                      RecordCase{DeviceKind::Indicator, 10880 + 6784 - 5, 20},  // system 2, hourly to daily
                      RecordCase{DeviceKind::Indicator, 0x10000 + 3, 20}));     // record number above 16 bits

TEST(RecordRead, RecordsBeyondTheArchiveReadAsErased) {
  DeviceUnderTest d;
  // Records 2730 and 2731 lie past the heat archive, whose last block read starts at record 2720
  // with 10 records.
  const auto replies = d.Send(AsVector(BuildRecordReadRequest(1, 2730, 2)));
  ASSERT_EQ(replies.size(), 1u);
  const std::vector<std::uint8_t> unpacked = Unpack(replies[0]);
  // Two records of 96 bytes unpack to 192.
  ASSERT_EQ(unpacked.size(), 192u);
  EXPECT_TRUE(std::all_of(unpacked.begin() + 64, unpacked.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(RegisterWrite, OddByteCountsAndOddAddressesAreApplied) {
  DeviceUnderTest d;
  // G1Mode is read first, so the check below can show that the other byte of the word kept its
  // value although the frame carries the whole word.
  const std::uint8_t g1Mode = static_cast<std::uint8_t>(d.Be(addr::G1Mode, 1));
  ProgramImage image(d);
  image.Set(addr::G2Mode, 1, 2);  // A 627 is odd: the frame starts at 626
  const std::vector<std::uint8_t> frame = image.WriteFrame(1, addr::G2Mode, 1);
  // frame[6] is the byte count after address, function, start word and word count: 2, because the
  // odd address widens the write to a whole word.
  ASSERT_EQ(frame[6], 2);
  const auto replies = d.Send(frame);
  ASSERT_EQ(replies.size(), 1u);
  // The reply echoes start word 313, that is byte 626 / 2, and a count of one word.
  EXPECT_EQ(replies[0], AsVector(BuildWriteReply(1, 313, 1)));
  EXPECT_EQ(d.Be(addr::G2Mode, 1), 2u);
  EXPECT_EQ(d.Be(addr::G1Mode, 1), g1Mode);

  const std::uint8_t one[] = {0x07};  // one byte at an even address: word count 1, byte count 1
  ASSERT_EQ(d.Send(BuildWriteFrame(1, addr::NetworkAddress, one, 1)).size(), 1u);
  EXPECT_EQ(d.Be(addr::NetworkAddress, 1), 7u);
}

TEST(RegisterWrite, ChangedFloatIsReadBackAndLoggedAsParameterCorrection) {
  DeviceUnderTest d;
  ProgramImage image(d);
  // Every G1max the simulator picks starts 0x41..0x43 with a non-zero second
  // byte, so 0.5 (0x3F000000) changes the first two bytes only.
  image.Set(addr::G1MaxFlow, 4, FloatBits(0.5f));
  ASSERT_EQ(d.Send(image.WriteFrame(1, addr::G1MaxFlow, 4)).size(), 1u);
  // The four bytes at G1MaxFlow read back big-endian as exactly 0.5f.
  EXPECT_EQ(GetBeFloat(d.Registers(addr::G1MaxFlow, 4).data()), 0.5f);
  auto& heat = static_cast<HeatDevice&>(*d.device);
  // The newest event is number EventCount() - 1. Events sit in a ring of 4144 entries of 16 bytes
  // from eventsStart, so the modulo finds its slot.
  const std::uint32_t n = heat.Meter().EventCount() - 1;
  const std::uint8_t* e = heat.ArchiveMemory().data() + kHeatArchiveLayout.eventsStart + (n % 4144) * 16;
  // Offset 6 holds the event code, 8 the field address, and 10 the 2, the count of bytes the write
  // changed.
  EXPECT_EQ(static_cast<std::int16_t>(GetLe(e + 6, 2)), event::ParameterCorrection);
  EXPECT_EQ(GetLe(e + 8, 2), static_cast<std::uint32_t>(addr::G1MaxFlow));
  EXPECT_EQ(GetLe(e + 10, 2), 2u);
}

TEST(RegisterWrite, ClockBytesSetTheClockWhichRunsOn) {
  DeviceUnderTest d;
  ProgramImage image(d);
  const std::uint8_t written[7] = {0x25, 0x01, 0x02, 0x04, 0x03, 0x04, 0x05};  // 02.01.2025 03:04:05
  for (int i = 0; i < 7; ++i) image.Set(kClockFirst + i, 1, written[i]);
  ASSERT_EQ(d.Send(image.WriteFrame(1, kClockFirst, 7)).size(), 1u);
  *d.clock.now += 10;
  const std::vector<std::uint8_t> expected = {0x25, 0x01, 0x02, 0x04, 0x03, 0x04, 0x15};
  EXPECT_EQ(d.Registers(kClockFirst, 7), expected);
}

TEST(RegisterWrite, InvalidClockBytesLeaveTheClockRunning) {
  DeviceUnderTest d;
  const std::vector<std::uint8_t> before = d.Registers(kClockFirst, 7);
  ProgramImage image(d);
  // 0x13 is month 13 in BCD. Because the test clock stands still, identical bytes show the clock
  // kept its old setting.
  image.Set(addr::ClockMonth, 1, 0x13);
  ASSERT_EQ(d.Send(image.WriteFrame(1, addr::ClockMonth, 1)).size(), 1u);
  EXPECT_EQ(d.Registers(kClockFirst, 7), before);
}

// clockStep is how far the device clock moves after the write, and clears tells whether the word
// empties the counts and archives.
struct CommandCase {
  std::uint16_t word;
  CivilSeconds clockStep;
  bool clears;
};

class CommandWord : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandWord, DeviceActsOnceAndClearsTheWord) {
  const CommandCase c = GetParam();
  DeviceUnderTest d;
  // The clock is taken before the write so its step can be compared: +1 for 4177, -1 for 4178, 0
  // for 4181 and 1234.
  const CivilSeconds clockBefore = d.device->Clock().Now();
  ProgramImage image(d);
  image.Set(addr::CommandWord, 2, c.word);
  ASSERT_EQ(d.Send(image.WriteFrame(1, addr::CommandWord, 2)).size(), 1u);
  EXPECT_EQ(d.device->Clock().Now() - clockBefore, c.clockStep);
  EXPECT_EQ(d.Be(addr::CommandWord, 2), 0u);
  // HourCount is zero exactly when the word clears, which among these cases only 4181 does.
  EXPECT_EQ(d.Be(addr::HourCount, 4) == 0, c.clears);
  auto& heat = static_cast<HeatDevice&>(*d.device);
  if (c.clears) {
    EXPECT_EQ(d.Be(addr::DayCount, 4), 0u);
    EXPECT_EQ(d.Be(addr::MonthCount, 4), 0u);
    EXPECT_EQ(heat.Meter().EventCount(), 0u);
    // A cleared archive reads as erased memory, every byte 0xFF.
    EXPECT_TRUE(std::all_of(heat.ArchiveMemory().begin(), heat.ArchiveMemory().end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    // Archiving starts again at the next hour.
    *d.clock.now += kHour;
    EXPECT_EQ(d.Be(addr::HourCount, 4), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Words, CommandWord,
                         ::testing::Values(CommandCase{4177, 1, false}, CommandCase{4178, -1, false},
                                           CommandCase{4181, 0, true}, CommandCase{1234, 0, false}));

struct MarkedCase {
  int address;
  std::uint32_t written, taken;
};

class MarkedField : public ::testing::TestWithParam<MarkedCase> {};

TEST_P(MarkedField, IsTakenInWithoutItsMark) {
  const MarkedCase c = GetParam();
  DeviceUnderTest d;
  ProgramImage image(d);
  image.Set(c.address, 2, c.written);
  ASSERT_EQ(d.Send(image.WriteFrame(1, c.address, 2)).size(), 1u);
  EXPECT_EQ(d.Be(c.address, 2), c.taken);
}

// The mark is held in the high bits: 0x8004 keeps 4, 0x812C and 0xC12C both keep 0x12C = 300, and
// 0x0003 stays 3.
INSTANTIATE_TEST_SUITE_P(Fields, MarkedField,
                         ::testing::Values(MarkedCase{addr::SchemeCode, 0x8004, 4},
                                           MarkedCase{addr::Du1Size, 0x8032, 50},
                                           MarkedCase{addr::Du2Size, 0x8064, 100},
                                           MarkedCase{addr::VerificationTime, 0x812C, 300},  // heat verification
                                           MarkedCase{addr::VerificationTime, 0xC12C, 300},  // flow verification
                                           MarkedCase{addr::SchemeCode, 0x0003, 3}));        // unmarked: stored as is

TEST(RegisterWrite, SerialNumberCanBeWritten) {
  DeviceUnderTest d;
  ProgramImage image(d);
  image.Set(addr::SerialNumber, 4, 123456);
  const std::vector<std::uint8_t> frame = image.WriteFrame(1, addr::SerialNumber, 4);
  // The start word, big-endian at offset 2, is 315, so SerialNumber lies at byte 630.
  EXPECT_EQ(GetBe(frame.data() + 2, 2), 315u);  // two words from word 315
  EXPECT_EQ(GetBe(frame.data() + 4, 2), 2u);
  ASSERT_EQ(d.Send(frame).size(), 1u);
  EXPECT_EQ(d.Be(addr::SerialNumber, 4), 123456u);
}

TEST(RegisterWrite, IndicatorTakesWritesIntoItsOwnBlockOnly) {
  DeviceUnderTest d(DeviceKind::Indicator, 5, 1, 65);
  const std::uint8_t port[] = {0x27, 0x11};
  // The bytes go out in device order, so 0x27, 0x11 reads back big-endian as 0x2711.
  ASSERT_EQ(d.Send(BuildWriteFrame(65, indaddr::IpPort, port, 2)).size(), 1u);
  EXPECT_EQ(d.Be(indaddr::IpPort, 2), 0x2711u);
  const std::vector<std::uint8_t> slot = d.Registers(kIndicatorSlotBase, 4);
  // A write into the slot region still gets its one reply, but the slot's bytes stay as they were.
  ASSERT_EQ(d.Send(BuildWriteFrame(65, kIndicatorSlotBase, port, 2)).size(), 1u);
  EXPECT_EQ(d.Registers(kIndicatorSlotBase, 4), slot);
}

TEST(RequestStream, OtherAddressesNoiseAndTheModemLineGetNoAnswer) {
  DeviceUnderTest d;
  const auto ours = AsVector(BuildRegisterReadRequest(1, 0, 4));
  const auto theirs = AsVector(BuildRegisterReadRequest(2, 0, 4));
  // A request for address 2 gets no reply at all, not an exception reply.
  EXPECT_TRUE(d.Send(theirs).empty());
  std::string line = "ATE0Q1\r";
  std::vector<std::uint8_t> stream(line.begin(), line.end());
  stream.insert(stream.end(), {0x01, 0x10, 0x00, 0xFF});  // noise that looks like a frame start
  stream.insert(stream.end(), theirs.begin(), theirs.end());
  // The last three bytes of our request are held back, so the device must pass over the modem
  // text, the noise and the other frame and keep our partial frame waiting.
  stream.insert(stream.end(), ours.begin(), ours.end() - 3);
  EXPECT_TRUE(d.Send(stream).empty());
  // Only once the rest arrives does the device answer, so it kept the partial frame across the two
  // Send calls.
  const auto replies = d.Send({ours.end() - 3, ours.end()});  // the rest of the request
  ASSERT_EQ(replies.size(), 1u);
  // Four bytes of data plus address, function, byte count and two CRC bytes make 9.
  EXPECT_EQ(replies[0].size(), 9u);
  // A write for another device whose data holds our read request.
  std::vector<std::uint8_t> nested = BuildWriteFrame(2, 0, ours.data(), ours.size());
  // The device must not take a frame start found inside another frame's data and answer it.
  EXPECT_TRUE(d.Send(nested).empty());
}

}  // namespace
}  // namespace vudero::sim
