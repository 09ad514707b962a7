// SPDX-License-Identifier: Apache-2.0
// Reading one meter of the fleet against the simulator in this process: the
// first read takes every record, later ones only what came since, with the
// device clock moved on between them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>

#include "fleet/meter_cursor.h"
#include "fleet/meter_reader.h"
#include "sim/civil_time.h"
#include "sim/heat_device.h"
#include "sim/indicator_device.h"
#include "sim/simulator.h"
#include "workflow/data_module.h"
#include "workflow/operations.h"

namespace vudero::fleet {
namespace {

using sim::CivilSeconds;
using sim::kHour;

// A simulated meter on loopback TCP whose clock the test moves.
class SimulatedMeter {
 public:
  // The simulator is given port 0, and Config reads the real port back through TcpPort(). A failed
  // start is kept in started_ instead of ending the test, so each test checks Started() first.
  explicit SimulatedMeter(sim::DeviceKind kind, sim::FaultKind fault = sim::FaultKind::None) {
    sim::SimOptions options;
    options.kind = kind;
    options.systems = 2;
    options.tcpPort = 0;
    options.fault = fault;
    // The simulator takes its time only from now_. The device clock stands still until MoveClock
    // adds to it.
    options.clockSource = [this] { return now_.load(); };
    simulator_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    started_ = simulator_->Start(&error);
    EXPECT_TRUE(started_) << error;
  }
  bool Started() const { return started_; }
  void MoveClock(CivilSeconds by) { now_ += by; }
  CivilSeconds Now() const { return now_; }

  // The device address comes from the simulator. system picks which part of an indicator is read.
  // Two attempts with a 1 ms pause keep retries few and quick.
  MeterConfig Config(int system = 0) const {
    MeterConfig meter;
    meter.id = "m";
    meter.target = LinkTarget{TcpPeer{"127.0.0.1", simulator_->TcpPort()}, simulator_->Address()};
    meter.system = system;
    meter.settings.attempts = 2;
    meter.settings.pauseMs = 1;
    return meter;
  }
  sim::Simulator& Simulator() { return *simulator_; }

 private:
  // Late in the evening, so that five hours on cross midnight.
  std::atomic<CivilSeconds> now_{sim::JoinCivil(2026, 3, 10, 21, 30, 0)};
  std::unique_ptr<sim::Simulator> simulator_;
  bool started_ = false;
};

// Kinds that never occur read as zero when a test looks them up, because operator[] inserts them.
std::map<EntryKind, int> CountByKind(const std::vector<ArchiveEntry>& entries) {
  std::map<EntryKind, int> counts;
  for (const ArchiveEntry& e : entries) ++counts[e.kind];
  return counts;
}

// A little-endian 32-bit number taken from bytes 88 to 91 of an entry. For example, bytes 05 00 00
// 00 give 5. The tests sort hourly records by it.
std::uint32_t RecordNumber(const ArchiveEntry& e) {
  return std::uint32_t{e.bytes[88]} | std::uint32_t{e.bytes[89]} << 8 | std::uint32_t{e.bytes[90]} << 16 |
         std::uint32_t{e.bytes[91]} << 24;
}

// The heat meter's archive memory as a whole read of the program brings it.
std::vector<std::uint8_t> WholeArchiveRead(const MeterConfig& meter) {
  // No trace path and a 1 ms pause. The read runs on dm.worker, and the test waits up to 120 s for
  // it to suspend. FinishOperation's steps are then applied to dm.images, so heatArchiveStore
  // holds the archive as the program keeps it.
  DataModule dm(TimingProfile::Fast(), "");
  dm.worker.SetPauseMs(1);
  StartDeviceRead(dm, WorkerCommand::ReadArchive, meter.target);
  EXPECT_TRUE(dm.worker.WaitSuspended(std::chrono::seconds(120)));
  EXPECT_EQ(dm.worker.GetResult(), ExchangeResult::Ok) << dm.worker.GetMessage();
  for (const Step step : FinishOperation(dm, WorkerCommand::ReadArchive, false)) RunImageStep(dm.images, step);
  return dm.images.heatArchiveStore;
}

// What the device holds: records per kind, and events in the slots a read reaches.
struct DeviceArchive {
  std::array<std::uint32_t, 3> written{};
  int readableEvents = 0;
};

DeviceArchive HeatDeviceArchive(sim::Simulator& simulator) {
  return simulator.WithDevice([](sim::SimDevice& device) {
    auto& heat = dynamic_cast<sim::HeatDevice&>(device);
    // The device is refreshed before counting, so the counts match the simulated clock as it
    // stands.
    device.Refresh();
    DeviceArchive a;
    // written[k] holds the record count of kind k, for k from 0 to 2. The first test compares
    // these with the hourly, daily and monthly entries in that order.
    for (int k = 0; k < 3; ++k) a.written[static_cast<std::size_t>(k)] = heat.Meter().RecordCount(k);
    const auto& memory = heat.ArchiveMemory();
    // Events are counted in 16-byte slots from offset 195840 up to 2730 * 96 = 262080, which is
    // (262080 - 195840) / 16 = 4140 slots at most. A slot counts as written when its first byte is
    // not 0xFF.
    for (std::size_t at = 195840; at + 16 <= 2730 * 96; at += 16) a.readableEvents += memory[at] != 0xFF ? 1 : 0;
    return a;
  });
}

// Passed as the stop flag. false lets every read run to its end; the last test passes a flag
// already set to true.
const std::atomic<bool> kGoOn{false};

TEST(MeterReader, HeatMeterFirstWholeThenOnlyWhatCameSince) {
  SimulatedMeter device(sim::DeviceKind::Heat);
  ASSERT_TRUE(device.Started());
  const MeterConfig meter = device.Config();
  MeterReader reader(TimingProfile::Fast());

  // An empty cursor means the first read is whole.
  const MeterReadOutcome first = reader.Read(meter, "", kGoOn);
  ASSERT_EQ(first.result, PollResult::Ok) << first.message;
  EXPECT_EQ(first.attempts, 1);
  const DeviceArchive before = HeatDeviceArchive(device.Simulator());
  auto counts = CountByKind(first.reading.entries);
  // A whole read brings each kind only up to a cap: 1536 hourly, 384 daily and 120 monthly. A
  // device holding more yields exactly the cap.
  EXPECT_EQ(counts[EntryKind::Hourly], std::min<int>(static_cast<int>(before.written[0]), 1536));
  EXPECT_EQ(counts[EntryKind::Daily], std::min<int>(static_cast<int>(before.written[1]), 384));
  EXPECT_EQ(counts[EntryKind::Monthly], std::min<int>(static_cast<int>(before.written[2]), 120));
  EXPECT_EQ(counts[EntryKind::Events], before.readableEvents);
  EXPECT_GT(before.readableEvents, 0);
  EXPECT_EQ(first.reading.head.size(), kConfigSize);
  EXPECT_FALSE(first.reading.serial.empty());
  EXPECT_FALSE(first.reading.current.empty());

  // Each entry is the bytes a whole read finds at its position.
  const auto whole = WholeArchiveRead(meter);
  // Each entry must match, byte for byte, the program's whole archive read at the entry's
  // position. So an incremental reading places its bytes where a whole read does.
  for (const ArchiveEntry& e : first.reading.entries) {
    ASSERT_TRUE(std::equal(e.bytes.begin(), e.bytes.end(), whole.begin() + e.position)) << e.position;
  }

  // Five hours on, with a clock correction logged among them.
  device.MoveClock(5 * kHour);
  // Logged one minute before the moved clock, so the event falls inside the five hours the next
  // read must cover.
  const CivilSeconds correction = device.Now() - 60;
  device.Simulator().WithDevice([&](sim::SimDevice& d) {
    d.Refresh();
    dynamic_cast<sim::HeatDevice&>(d).Meter().LogEvent(correction, -3);
    return 0;
  });
  const DeviceArchive after = HeatDeviceArchive(device.Simulator());
  // Five hours on, the device must hold exactly five more hourly records. The counts below are
  // checked against this.
  ASSERT_EQ(after.written[0], before.written[0] + 5);

  // The first read's cursor limits the second read to what came after it.
  const MeterReadOutcome second = reader.Read(meter, first.reading.cursor, kGoOn);
  ASSERT_EQ(second.result, PollResult::Ok) << second.message;
  counts = CountByKind(second.reading.entries);
  EXPECT_EQ(counts[EntryKind::Hourly], 5);
  EXPECT_EQ(counts[EntryKind::Daily], static_cast<int>(after.written[1] - before.written[1]));
  EXPECT_EQ(counts[EntryKind::Monthly], static_cast<int>(after.written[2] - before.written[2]));
  std::vector<std::uint32_t> numbers;
  for (const ArchiveEntry& e : second.reading.entries)
    if (e.kind == EntryKind::Hourly) numbers.push_back(RecordNumber(e));
  std::sort(numbers.begin(), numbers.end());
  // With 100 hourly records written before, the second read must bring exactly the records
  // numbered 100 to 104.
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{before.written[0], before.written[0] + 1, before.written[0] + 2,
                                                 before.written[0] + 3, before.written[0] + 4}));
  const bool correctionFound =
      std::any_of(second.reading.entries.begin(), second.reading.entries.end(), [&](const ArchiveEntry& e) {
        // The correction is matched by its end time and by bytes 6 and 7 being FD FF. As a
        // little-endian 16-bit value that is -3, the amount passed to LogEvent.
        return e.kind == EntryKind::Events && e.periodEnd == correction && e.bytes[6] == 0xFD && e.bytes[7] == 0xFF;
      });
  EXPECT_TRUE(correctionFound);
  // The incremental read must move less than a fiftieth of the bytes the whole read did.
  EXPECT_LT(second.bytes * 50, first.bytes) << second.bytes << " of " << first.bytes;

  // Read again at once: nothing new but the newest event, read again to find the place.
  const MeterReadOutcome third = reader.Read(meter, second.reading.cursor, kGoOn);
  ASSERT_EQ(third.result, PollResult::Ok) << third.message;
  counts = CountByKind(third.reading.entries);
  // Nothing new has come, so no hourly, daily or monthly entry may appear. Events are left out of
  // the check, since the newest one is read again to find the place.
  EXPECT_EQ(counts[EntryKind::Hourly] + counts[EntryKind::Daily] + counts[EntryKind::Monthly], 0);

  // A cursor of another device reads everything again.
  MeterCursor other = ParseCursor(second.reading.cursor);
  // With a changed serial the cursor belongs to another device, so the reader reads whole again.
  // The expectations use after, since the device has grown since the first read.
  other.serial += "1";
  const MeterReadOutcome again = reader.Read(meter, CursorText(other), kGoOn);
  ASSERT_EQ(again.result, PollResult::Ok) << again.message;
  counts = CountByKind(again.reading.entries);
  EXPECT_EQ(counts[EntryKind::Hourly], std::min<int>(static_cast<int>(after.written[0]), 1536));
  EXPECT_EQ(counts[EntryKind::Events], after.readableEvents);
}

TEST(MeterReader, IndicatorSystemFirstWholeThenOnlyWhatCameSince) {
  SimulatedMeter device(sim::DeviceKind::Indicator);
  ASSERT_TRUE(device.Started());
  const MeterConfig meter = device.Config(2);
  MeterReader reader(TimingProfile::Fast());
  // Refreshes the device and counts kind-0 records of System(1). The test compares this with the
  // hourly entries read through Config(2).
  const auto written = [&] {
    return device.Simulator().WithDevice([](sim::SimDevice& d) {
      d.Refresh();
      return dynamic_cast<sim::IndicatorDevice&>(d).System(1).RecordCount(0);
    });
  };

  const MeterReadOutcome first = reader.Read(meter, "", kGoOn);
  ASSERT_EQ(first.result, PollResult::Ok) << first.message;
  const std::uint32_t before = written();
  auto counts = CountByKind(first.reading.entries);
  // A whole read of this system is capped at 6784 hourly records.
  EXPECT_EQ(counts[EntryKind::Hourly], std::min<int>(static_cast<int>(before), 6784));
  EXPECT_GT(counts[EntryKind::Daily], 0);
  EXPECT_GT(counts[EntryKind::Events], 0);
  EXPECT_EQ(first.reading.head.size(), kIndicatorHeadSize);

  device.MoveClock(5 * kHour);
  // Five hours on, exactly five records are added.
  ASSERT_EQ(written(), before + 5);
  const MeterReadOutcome second = reader.Read(meter, first.reading.cursor, kGoOn);
  ASSERT_EQ(second.result, PollResult::Ok) << second.message;
  // The five new records and the newest one of the read before.
  std::vector<std::uint32_t> numbers;
  for (const ArchiveEntry& e : second.reading.entries)
    if (e.kind == EntryKind::Hourly) numbers.push_back(RecordNumber(e));
  std::sort(numbers.begin(), numbers.end());
  // With 50 written before, the expected numbers are 49, then 50 to 54. The newest record of the
  // first read comes back along with the five new ones.
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{before - 1, before, before + 1, before + 2, before + 3, before + 4}));
  // The indicator's head is read whole every time; of the rings only a few records.
  EXPECT_LT(second.bytes, kIndicatorHeadSize + 2 * 1920) << second.bytes << " of " << first.bytes;
  // Every entry of the second read lies where the first read found the same
  // record, or is new.
  for (const ArchiveEntry& e : second.reading.entries) {
    // Only the repeated record (before - 1) is checked. It must compare equal to an entry of the
    // first read.
    if (e.kind != EntryKind::Hourly || RecordNumber(e) != before - 1) continue;
    const bool same = std::any_of(first.reading.entries.begin(), first.reading.entries.end(),
                                  [&](const ArchiveEntry& f) { return f == e; });
    EXPECT_TRUE(same);
  }
}

// One reader goes from a heat meter to an indicator and back: nothing of
// one read is left in the next.
TEST(MeterReader, OneReaderForMetersOfEitherKind) {
  SimulatedMeter heat(sim::DeviceKind::Heat);
  SimulatedMeter indicator(sim::DeviceKind::Indicator);
  ASSERT_TRUE(heat.Started());
  ASSERT_TRUE(indicator.Started());
  MeterReader reader(TimingProfile::Fast());

  const MeterReadOutcome first = reader.Read(heat.Config(), "", kGoOn);
  ASSERT_EQ(first.result, PollResult::Ok) << first.message;
  // The same reader then reads an indicator system. A different serial and device name show
  // nothing of the heat reading was carried over.
  const MeterReadOutcome system = reader.Read(indicator.Config(1), "", kGoOn);
  ASSERT_EQ(system.result, PollResult::Ok) << system.message;
  EXPECT_NE(system.reading.serial, first.reading.serial);
  EXPECT_NE(system.reading.deviceName, first.reading.deviceName);

  // Two hours on, the heat cursor brings exactly two hourly records. The head is again
  // kConfigSize, not the indicator's size.
  heat.MoveClock(2 * kHour);
  const MeterReadOutcome second = reader.Read(heat.Config(), first.reading.cursor, kGoOn);
  ASSERT_EQ(second.result, PollResult::Ok) << second.message;
  EXPECT_EQ(second.reading.serial, first.reading.serial);
  EXPECT_EQ(second.reading.deviceName, first.reading.deviceName);
  EXPECT_EQ(CountByKind(second.reading.entries)[EntryKind::Hourly], 2);
  EXPECT_EQ(second.reading.head.size(), kConfigSize);
  // The newer current values of the same meter.
  EXPECT_EQ(second.reading.current.size(), first.reading.current.size());
  // Same size but different bytes, so the current values were read anew.
  EXPECT_NE(second.reading.current, first.reading.current);
}

TEST(MeterReader, SilentOrStoppedMeterGivesNoReading) {
  SimulatedMeter silent(sim::DeviceKind::Heat, sim::FaultKind::Silent);
  ASSERT_TRUE(silent.Started());
  MeterReader reader(TimingProfile::Fast());
  MeterConfig meter = silent.Config();
  meter.settings.attempts = 1;
  // A silent device gets one attempt, then Failed with no entries.
  const MeterReadOutcome failed = reader.Read(meter, "", kGoOn);
  EXPECT_EQ(failed.result, PollResult::Failed);
  EXPECT_EQ(failed.message, "read failed (1): Не пришло ни одного байта");
  EXPECT_TRUE(failed.reading.entries.empty());

  // A stop flag that is already set: the read reports Stopped with zero bytes moved and no serial.
  const std::atomic<bool> stop{true};
  SimulatedMeter fine(sim::DeviceKind::Heat);
  ASSERT_TRUE(fine.Started());
  const MeterReadOutcome stopped = reader.Read(fine.Config(), "", stop);
  EXPECT_EQ(stopped.result, PollResult::Stopped);
  EXPECT_EQ(stopped.bytes, 0u);
  EXPECT_TRUE(stopped.reading.serial.empty());
}

}  // namespace
}  // namespace vudero::fleet
