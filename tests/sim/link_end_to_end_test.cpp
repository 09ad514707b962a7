// SPDX-License-Identifier: Apache-2.0
// The project's link layer reading and writing the simulator over TCP, a
// pseudo-terminal and a modem on a pseudo-terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "link_rig.h"
#include "sim/block_layout.h"
#include "sim/byte_order.h"
#include "sim/config_write.h"
#include "sim/indicator_device.h"

namespace vudero::sim {
namespace {

using testing::Line;
using testing::LinkRig;
using testing::StartSimulator;
using Bytes = std::vector<std::uint8_t>;

Bytes DeviceBlock(Simulator& simulator) {
  // Refreshes the live values first, then copies the whole block from register 0 while holding the
  // device.
  return simulator.WithDevice([](SimDevice& device) {
    Bytes block(kBlockSize);
    device.Refresh();
    device.ReadRegisters(0, kBlockSize, block.data());
    return block;
  });
}

CivilSeconds DeviceNow(Simulator& simulator) {
  return simulator.WithDevice([](SimDevice& device) { return device.Clock().Now(); });
}

CivilSeconds ClockOf(const std::uint8_t* block) {
  // Each clock byte is BCD, and the year holds only two digits added to 2000.
  return JoinCivil(2000 + FromBcd(block[addr::ClockYear]), FromBcd(block[addr::ClockMonth]),
                   FromBcd(block[addr::ClockDay]), FromBcd(block[addr::ClockHour]), FromBcd(block[addr::ClockMinute]),
                   FromBcd(block[addr::ClockSecond]));
}

// Parameters are equal byte for byte; the live values move with time.
void ExpectSameParameters(const std::uint8_t* received, const Bytes& device) {
  for (std::uint32_t a = 0; a < kBlockSize; ++a) {
    // Live addresses change between reads, so only parameters are compared.
    if (IsLiveAddress(a)) continue;
    ASSERT_EQ(received[a], device[a]) << "device address " << a;
  }
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t System1HourCount(const std::vector<std::uint8_t>& memory) {
  // Reads a big-endian hour count one slot size past `kIndicatorSlotBase`, the slot SerialAddress
  // uses for system 2.
  return GetBe(memory.data() + kIndicatorSlotBase + kIndicatorSlotSize + addr::HourCount, 4);
}

class OverEachLine : public ::testing::TestWithParam<Line> {};

TEST_P(OverEachLine, HeatMeterCurrentRead) {
  auto simulator = StartSimulator(GetParam());
  ASSERT_TRUE(simulator);
  LinkRig rig(GetParam(), *simulator);
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok);
  EXPECT_EQ(rig.worker->GetMessage(), "");
  const std::uint8_t* received = rig.images->receiveArea.data();
  ExpectSameParameters(received, DeviceBlock(*simulator));
  // Within 5 s, since the device clock runs on during the read.
  EXPECT_NEAR(static_cast<double>(ClockOf(received)), static_cast<double>(DeviceNow(*simulator)), 5);
  // The received block must carry version code 162.
  EXPECT_EQ(GetBe(received + addr::VersionCode, 2), 162u);
}

TEST_P(OverEachLine, WholeArchiveReadEqualsTheSavedImage) {
  SimOptions options;
  // A standing clock: an hour passing during the read would add a record
  // the saved image does not have.
  options.clockSource = [] { return JoinCivil(2026, 2, 3, 4, 59, 58); };
  options.saveImage = testing::UniqueTempPath("image.qvd");
  auto simulator = StartSimulator(GetParam(), options);
  ASSERT_TRUE(simulator);
  const Bytes saved = ReadFile(options.saveImage);
  std::remove(options.saveImage.c_str());
  // The saved image must be exactly 266240 bytes.
  ASSERT_EQ(saved.size(), 266240u);

  LinkRig rig(GetParam(), *simulator);
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadArchive));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok);
  EXPECT_EQ(rig.worker->GetMessage(), "");
  // The read fetches 2730 whole records: every byte but the last 64.
  const auto& area = rig.images->receiveArea;
  constexpr std::size_t kRead = 2730 * kArchiveRecordSize;
  // Both the received area and the image are compared from offset 4096 on.
  EXPECT_TRUE(std::equal(area.begin() + 4096, area.begin() + 4096 + kRead, saved.begin() + 4096));
  Bytes savedBlock(saved.begin(), saved.begin() + kBlockSize);
  // The image holds the block in reverse byte order, so it is turned round before the parameters
  // are compared.
  std::reverse(savedBlock.begin(), savedBlock.end());
  ExpectSameParameters(area.data(), savedBlock);
  // The hour count is compared on its own, whether or not ExpectSameParameters checks that
  // address.
  EXPECT_EQ(GetBe(area.data() + addr::HourCount, 4), GetBe(savedBlock.data() + addr::HourCount, 4));
}

TEST_P(OverEachLine, IndicatorReadAndOneRingSpan) {
  SimOptions options;
  options.kind = DeviceKind::Indicator;
  options.systems = 2;
  auto simulator = StartSimulator(GetParam(), options);
  ASSERT_TRUE(simulator);
  LinkRig rig(GetParam(), *simulator);
  // The last day of system 2's hourly ring, found from its ring position.
  RecordSpan read{};
  rig.plan = [&read](std::span<const std::uint8_t> image) {
    // A 16-bit little-endian ring position. The span covers the 24 records up to it, moved by
    // `kRecordsPerSystem` into system 2's records. For example, position 100 gives
    // `kRecordsPerSystem` + 76 up to `kRecordsPerSystem` + 100.
    const std::int32_t position = image[216 + 132] | image[217 + 132] << 8;
    read = {static_cast<std::int32_t>(kRecordsPerSystem) + position - 24,
            static_cast<std::int32_t>(kRecordsPerSystem) + position};
    return std::vector<RecordSpan>{read};
  };
  std::uint8_t* buffer = rig.images->indicatorArchiveBuffer.data();
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadIndicatorArchive));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok);
  EXPECT_EQ(rig.worker->GetMessage(), "");

  simulator->WithDevice([&](SimDevice& device) {
    const auto& memory = static_cast<IndicatorDevice&>(device).Memory();
    const std::uint32_t hours = System1HourCount(memory);
    // The ring position must equal the hour count modulo the first ring's size.
    EXPECT_EQ(read.last - static_cast<std::int32_t>(kRecordsPerSystem),
              static_cast<std::int32_t>(hours % kIndicatorRingRecords[0]));
    const std::size_t from = kIndicatorRecordBase + kArchiveRecordSize * static_cast<std::size_t>(read.first);
    const std::size_t to = kIndicatorRecordBase + kArchiveRecordSize * static_cast<std::size_t>(read.last);
    // `last` is exclusive: the copied bytes run from `first`'s record up to, not including,
    // `last`'s.
    EXPECT_TRUE(std::equal(buffer + from, buffer + to, memory.begin() + static_cast<std::ptrdiff_t>(from)));
    // The newest record of the span is the newest one written.
    EXPECT_EQ(GetLe(buffer + to - kArchiveRecordSize + 88, 4), hours - 1);
    // Everything from `indaddr::IpMask` to the end of the indicator block must match byte for
    // byte.
    for (std::size_t a = indaddr::IpMask; a < kIndicatorBlockSize; ++a) ASSERT_EQ(buffer[a], memory[a]) << a;
    // The second slot's block must hold the device's parameters.
    ExpectSameParameters(buffer + kIndicatorSlotBase + kIndicatorSlotSize,
                         Bytes(memory.begin() + kIndicatorSlotBase + kIndicatorSlotSize,
                               memory.begin() + kIndicatorSlotBase + kIndicatorSlotSize + kBlockSize));
  });
}

TEST_P(OverEachLine, ConfigurationWriteAndClockCorrectionShowInTheNextRead) {
  auto simulator = StartSimulator(GetParam());
  ASSERT_TRUE(simulator);
  LinkRig rig(GetParam(), *simulator);
  ASSERT_TRUE(rig.ReadIntoImages());
  DeviceImages& images = *rig.images;
  // G1max at image offset 520, the clock at 548..554 (seconds first).
  PutLe(images.configImage.data() + 520, 4, FloatBits(77.25f));
  const std::uint8_t clock[7] = {0x05, 0x04, 0x03, 0x04, 0x02, 0x01, 0x25};  // Thu 02.01.2025 03:04:05
  std::copy(clock, clock + 7, images.configImage.begin() + 548);
  rig.worker->SetWriteAll(false);
  ASSERT_TRUE(rig.Run(WorkerCommand::WriteConfig));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok);
  EXPECT_EQ(rig.worker->GetMessage(), "");

  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  ASSERT_EQ(rig.worker->GetResult(), ExchangeResult::Ok);
  const std::uint8_t* received = images.receiveArea.data();
  // The limit was written little-endian into the configuration image and comes back big-endian in
  // the received block.
  EXPECT_EQ(GetBeFloat(received + addr::G1MaxFlow), 77.25f);
  const CivilSeconds set = JoinCivil(2025, 1, 2, 3, 4, 5);
  EXPECT_GE(ClockOf(received), set);
  // The clock runs on after it is set, so up to 10 s of drift is allowed.
  EXPECT_LE(ClockOf(received), set + 10);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OverEachLine, ::testing::Values(Line::Tcp, Line::Pty, Line::ModemPty), [](const auto& info) {
      return std::string(info.param == Line::Tcp ? "Tcp" : info.param == Line::Pty ? "Pty" : "ModemPty");
    });

}  // namespace
}  // namespace vudero::sim
