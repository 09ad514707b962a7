// SPDX-License-Identifier: Apache-2.0
// Archives read from the simulator over loopback TCP by the worker decode
// to the records the simulator serves.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_rings.h"
#include "archive/decode_archives.h"
#include "archive/indicator_plan.h"
#include "link/worker.h"
#include "model/image_loading.h"
#include "sim/indicator_device.h"
#include "sim/simulator.h"
#include "workflow/command_records.h"

namespace vudero {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Owns the simulator, the device images the worker reads into and the worker. The images sit on
// the heap and outlive every call into the worker, since Read hands the worker a record built from
// them.
struct SimRig {
  sim::Simulator simulator;
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
  std::unique_ptr<LinkWorker> worker;

  explicit SimRig(sim::DeviceKind kind, int systems = 1)
      : simulator([&] {
          sim::SimOptions options;
          options.kind = kind;
          options.systems = systems;
          options.tcpPort = 0;
          return options;
        }()) {
    // Every rig writes its trace to this one fixed file in the temporary folder, so each run
    // overwrites the last run's trace.
    const auto trace = std::filesystem::temp_directory_path() / "vudero-archive-e2e-trace.txt";
    worker = std::make_unique<LinkWorker>(TimingProfile::Fast(), trace.string());
  }

  // Reads into the area the program reads into for `command`.
  bool Read(WorkerCommand command, std::string* error) {
    // Read starts the simulator, so each rig is read from once; a second Read would start it
    // again.
    if (!simulator.Start(error)) return false;
    const LinkTarget target{TcpPeer{"127.0.0.1", simulator.TcpPort()}, simulator.Address()};
    // The command record is built from `*images`, and the worker fills those images (receiveArea,
    // indicatorArchiveBuffer) while it runs.
    worker->Start(MakeCommandRecord(command, target, *images));
    // The wait is bounded, so a stalled exchange fails the test with a message instead of hanging
    // it.
    if (!worker->WaitSuspended(std::chrono::seconds(120))) {
      *error = "the worker did not finish";
      return false;
    }
    if (worker->GetResult() != ExchangeResult::Ok) {
      *error = worker->GetMessage();
      return false;
    }
    return true;
  }

  // Copies records [first, last) as the simulator's device holds them, with last exclusive. For
  // example, first 10 and last 13 give 3 * kRecordSize bytes. The code needs last >= first,
  // because the difference is cast to an unsigned size.
  Bytes Served(std::int32_t first, std::int32_t last) {
    Bytes out(kRecordSize * static_cast<std::size_t>(last - first));
    simulator.WithDevice([&](sim::SimDevice& d) {
      d.ReadRecords(static_cast<std::uint32_t>(first), static_cast<std::size_t>(last - first), out.data());
      return 0;
    });
    return out;
  }
};

// The Number cell text for a ring row. For example, row 5 after 1541 writes gives "5(1541)".
std::string RunningNumber(std::size_t row, std::uint32_t count) {
  return std::to_string(row) + "(" + std::to_string(count) + ")";
}

// The newest daily record closes yesterday; the hourly record written at
// the same midnight closes yesterday's last hour, with the same totals.
void ExpectDayEndsWithItsLastHour(const ArchiveTables& t, int dailyRow) {
  const std::string_view day = t.day.rowTexts.Cell(dailyRow, DayDate);
  ASSERT_FALSE(day.empty());
  int match = 0;
  // Table rows count from 1. The loop keeps the last row that matches, so a repeated date at 23:00
  // resolves to the later row.
  for (int row = 1; row < t.hour.cells.RowCount(); ++row) {
    if (t.hour.rowTexts.Cell(row, HourStartDate) == day && t.hour.rowTexts.Cell(row, HourStartTime) == "23:00:00") {
      match = row;
    }
  }
  ASSERT_NE(match, 0) << "no hour 23:00 of " << day;
  // The end time of the midnight hour is written without a leading zero.
  EXPECT_EQ(t.hour.rowTexts.Cell(match, HourEndTime), "0:00:00");
  EXPECT_EQ(t.hour.cells.Cell(match, record_col::TotalQ), t.day.cells.Cell(dailyRow, record_col::TotalQ));
  // "---" is the text of a cell with no value. The equal totals prove nothing if both are empty
  // this way.
  EXPECT_NE(t.day.cells.Cell(dailyRow, record_col::TotalQ), "---");
}

// Totals only grow, so a period is never negative, and no period is a
// whole total counted from a record that was never read.
void ExpectPeriodsFromRecordsRead(const ArchiveRecordTable& table, const char* name) {
  for (int row = 1; row < table.cells.RowCount(); ++row) {
    const std::string_view period = table.cells.Cell(row, record_col::M1);
    EXPECT_FALSE(period.starts_with("-")) << name << " row " << row << ": " << period;
    // If a period equals its whole total, it was taken against a zero start, that is, against a
    // record never read.
    if (period != "0" && !period.empty()) {
      EXPECT_NE(period, table.cells.Cell(row, record_col::TotalM1)) << name << " row " << row;
    }
  }
}

void ExpectPeriodsFromRecordsRead(const ArchiveTables& t) {
  ExpectPeriodsFromRecordsRead(t.hour, "hourly");
  ExpectPeriodsFromRecordsRead(t.day, "daily");
  ExpectPeriodsFromRecordsRead(t.month, "monthly");
}

TEST(SimulatorArchives, HeatMeterArchiveDecodesToTheServedRecords) {
  SimRig rig(sim::DeviceKind::Heat);
  DeviceImages& images = *rig.images;
  std::string error;
  ASSERT_TRUE(rig.Read(WorkerCommand::ReadArchive, &error)) << error;

  const RecordSpan whole = HeatArchivePlan();
  const Bytes served = rig.Served(whole.first, whole.last);
  const auto received = images.receiveArea.begin() + kHeatArchiveOffset;
  // The whole heat plan must arrive byte for byte at kHeatArchiveOffset of the receive area.
  EXPECT_TRUE(std::equal(served.begin(), served.end(), received));

  // What the completion does: the block into the images, the archive as is.
  LoadConfigFromReceive(images);
  std::copy_n(received, kHeatArchiveSize, images.heatArchiveStore.begin());
  images.indicatorMode = 0;
  ArchiveTables tables;
  ASSERT_TRUE(DecodeArchives(ArchiveSourceFrom(images, 0), tables));

  const std::array<std::uint32_t, 3> counts = ArchiveSourceFrom(images, 0).writeCounts;
  const ArchiveRecordTable* byKind[] = {&tables.hour, &tables.day, &tables.month};
  const std::uint32_t slots[] = {1536, 384, 120};
  for (int kind = 0; kind < 3; ++kind) {
    ASSERT_GT(counts[kind], 0u) << kind;
    // Maps a write count onto its 1-based ring row. For example, 1541 hourly writes in 1536 slots
    // give (1540 % 1536) + 1 = 5. The ASSERT_GT above keeps counts - 1 from wrapping.
    const std::size_t newest = (counts[kind] - 1) % slots[kind] + 1;
    EXPECT_EQ(byKind[kind]->cells.Cell(static_cast<int>(newest), record_col::Number),
              RunningNumber(newest, counts[kind]));
    EXPECT_NE(byKind[kind]->cells.Cell(static_cast<int>(newest), record_col::Time), "---");
  }
  // 384 is the heat meter's daily ring size, the same as in `slots`.
  ExpectDayEndsWithItsLastHour(tables, static_cast<int>((counts[kDaily] - 1) % 384 + 1));
  ExpectPeriodsFromRecordsRead(tables);
  EXPECT_NE(tables.events.Cell(1, event_col::Time), "");
  EXPECT_NE(tables.events.Cell(1, event_col::Text), "");
}

TEST(SimulatorArchives, IndicatorSpansDecodeToTheServedRecords) {
  SimRig rig(sim::DeviceKind::Indicator, 2);
  DeviceImages& images = *rig.images;
  // The spans and systems are set before Read, because the worker plans which records to fetch
  // from them.
  images.archiveSpan.records = {48, 10, 5, 10};
  images.archiveSpan.systemOn = {1, 1, 0, 0, 0, 0};
  std::string error;
  ASSERT_TRUE(rig.Read(WorkerCommand::ReadIndicatorArchive, &error)) << error;

  // Exactly the spans planned from the head the worker received arrive; the
  // rest of the record area stays zero. (The head itself carries live
  // values that move on between two reads.)
  Bytes expected(kIndicatorArchiveBufferSize, 0);
  std::array<std::uint8_t, kIndicatorSize> head{};
  const auto& buffer = images.indicatorArchiveBuffer;
  // The head lies in the buffer in reverse byte order. reverse_copy restores it for
  // PlanIndicatorArchive.
  std::reverse_copy(buffer.begin(), buffer.begin() + kIndicatorSize, head.begin());
  const std::vector<RecordSpan> spans = PlanIndicatorArchive(head.data(), images.archiveSpan);
  ASSERT_FALSE(spans.empty());
  for (const RecordSpan& s : spans) {
    const Bytes records = rig.Served(s.first, s.last);
    std::copy(records.begin(), records.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(kIndicatorRecordsOffset + kRecordSize * s.first));
  }
  // The head bytes are taken from the buffer itself, so only the record area is compared against
  // the simulator.
  std::copy_n(buffer.begin(), kIndicatorRecordsOffset, expected.begin());
  EXPECT_TRUE(buffer == expected);

  for (int system = 0; system < 2; ++system) {
    SCOPED_TRACE(system);
    std::array<std::uint32_t, 3> counts{};
    rig.simulator.WithDevice([&](sim::SimDevice& d) {
      // dynamic_cast to a reference throws if the device is not an IndicatorDevice.
      auto& indicator = dynamic_cast<sim::IndicatorDevice&>(d);
      for (int kind = 0; kind < 3; ++kind) counts[kind] = indicator.System(system).RecordCount(kind);
      return 0;
    });
    // ArchiveSourceFrom in mode 1 reads whichever system SelectSystem chose last, so the select
    // must come first.
    ASSERT_TRUE(SelectSystem(images, system));
    images.indicatorMode = 1;
    const ArchiveSource source = ArchiveSourceFrom(images, 1);
    EXPECT_EQ(source.writeCounts, counts);
    ArchiveTables tables;
    ASSERT_TRUE(DecodeArchives(source, tables));

    const ArchiveRecordTable* byKind[] = {&tables.hour, &tables.day, &tables.month};
    for (int kind = 0; kind < 3; ++kind) {
      const std::size_t newest = (counts[kind] - 1) % ArchiveRingSize(kind) + 1;
      // A planned span can end before the newest row, so that row may not be in the table; such
      // kinds are skipped.
      if (newest >= static_cast<std::size_t>(byKind[kind]->cells.RowCount())) continue;
      EXPECT_EQ(byKind[kind]->cells.Cell(static_cast<int>(newest), record_col::Number),
                RunningNumber(newest, counts[kind]));
      EXPECT_NE(byKind[kind]->cells.Cell(static_cast<int>(newest), record_col::Time), "---");
    }
    // The daily ring here holds 1344 records, not the heat meter's 384.
    ExpectDayEndsWithItsLastHour(tables, static_cast<int>((counts[kDaily] - 1) % 1344 + 1));
    ExpectPeriodsFromRecordsRead(tables);
  }
}

}  // namespace
}  // namespace vudero
