// SPDX-License-Identifier: Apache-2.0
#pragma once
// One heat meter or flowmeter: its memory block (device order), the totals
// it integrates and the archives it writes into a memory it is given (its
// own archive memory, or a system's rings inside an indicator).

#include <array>
#include <cstdint>
#include <vector>

#include "sim/archive_records.h"
#include "sim/block_layout.h"
#include "sim/installation.h"

namespace vudero::sim {

class MeterModel {
 public:
  // Builds the configuration and the history from commissioning up to `now`.
  MeterModel(const Installation& plant, std::uint8_t address, CivilSeconds now, std::uint8_t* archiveMemory,
             const ArchiveLayout& layout);

  // Integrates up to device time t, writing the records of every hour,
  // day and month boundary on the way, then the live values of t.
  void AdvanceTo(CivilSeconds t);
  // The clock was set: integration goes on from the new time without
  // writing the records of the hours jumped over.
  void ClockMoved(CivilSeconds t);
  void ClearArchives();
  void LogEvent(CivilSeconds when, std::int16_t code, std::uint16_t what = 0, std::uint16_t count = 0);

  std::vector<std::uint8_t>& Block() { return block_; }
  const std::vector<std::uint8_t>& Block() const { return block_; }
  const Installation& Plant() const { return plant_; }
  // Records written so far: 0 hourly, 1 daily, 2 monthly.
  std::uint32_t RecordCount(int kind) const { return counts_[kind]; }
  std::uint32_t EventCount() const { return eventCount_; }

 private:
  // Running averages and fault bits of an archive period.
  struct PeriodStats {
    double seconds = 0, t1 = 0, t2 = 0, t3 = 0, p1 = 0, p2 = 0;
    std::uint16_t faults = 0;
  };
  // The archives of records, numbered as RecordCount numbers them.
  enum class Period : std::uint8_t { Hourly, Daily, Monthly };
  static std::size_t IndexOf(Period period) { return static_cast<std::size_t>(period); }

  void WriteConfiguration(std::uint8_t address);
  void WriteLiveValues(CivilSeconds t);
  void Integrate(CivilSeconds from, CivilSeconds to);
  void LogHourEvents(std::int64_t hour, CivilSeconds from, CivilSeconds to);
  void WriteRecord(Period period, CivilSeconds stamp);
  std::size_t SlotOffset(Period period, std::uint32_t number) const;
  void FillArchivesErased();

  Installation plant_;
  std::vector<std::uint8_t> block_;
  std::uint8_t* archive_;
  ArchiveLayout layout_;
  MeterTotals totals_;
  std::array<PeriodStats, 3> periods_{};
  std::array<std::uint32_t, 3> counts_{};
  std::uint32_t eventCount_ = 0;
  CivilSeconds lastTime_ = 0;
};

}  // namespace vudero::sim
