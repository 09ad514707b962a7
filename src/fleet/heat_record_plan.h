// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which records an incremental read of a heat meter or flowmeter fetches,
// batch by batch: the records numbered after the cursor's (a record n lies
// in slot n mod ring size), then the event ring, which has no pointer,
// followed from the slot of the newest event read until an event older
// than it or an erased one. Whole rings without a cursor, under another
// serial number, or when more records came than a ring holds.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fleet/meter_cursor.h"
#include "fleet_store/fleet_store.h"
#include "link/record_span.h"

namespace vudero::fleet {

// Hourly, daily, monthly, events.
using ArchiveChoice = std::array<bool, 4>;

class HeatRecordPlan {
 public:
  HeatRecordPlan(MeterCursor cursor, ArchiveChoice archives);

  // The RecordPlanFn: `registerBytes` the meter's block in device order,
  // `records` the archive memory as read so far.
  std::vector<RecordSpan> Next(std::span<const std::uint8_t> registerBytes, std::span<const std::uint8_t> records);

  // Once the read is over: every span it was asked to read, the write
  // counts the block held, and where the next read starts.
  const std::vector<RecordSpan>& Fetched() const { return fetched_; }
  const std::array<std::uint32_t, 3>& WriteCounts() const { return counts_; }
  MeterCursor NewCursor(std::span<const std::uint8_t> records) const;

  // The kind of device record n of the heat meter's archive memory.
  static EntryKind KindOf(std::int32_t record, int system);

 private:
  void Begin(std::span<const std::uint8_t> registerBytes, std::vector<RecordSpan>& spans);
  void Follow(std::span<const std::uint8_t> records, std::vector<RecordSpan>& spans);
  // The event records not read yet, all of them.
  void ReadRestOfEvents(std::vector<RecordSpan>& spans);
  void ReadEventRecords(std::int32_t first, std::int32_t last, std::vector<RecordSpan>& spans);

  MeterCursor cursor_;
  ArchiveChoice archives_;
  bool begun_ = false;
  bool whole_ = true;  // no cursor to go on from
  std::string serial_;
  std::array<std::uint32_t, 3> counts_{};
  std::vector<RecordSpan> fetched_;
  // The event ring: which of its records were read, and the walk.
  std::vector<bool> eventRecordRead_;
  bool eventsWhole_ = false;
  bool following_ = false;
  bool checkingStart_ = false;  // the cursor's newest event is yet to be found in its slot
  std::int32_t slot_ = 0;       // next event slot of the walk
  std::int32_t steps_ = 0;
  std::int32_t chunk_ = 2;  // event records asked for at once; grows while the walk goes on
  std::int32_t newestSlot_ = -1;
  std::int64_t newestStamp_ = 0;
};

}  // namespace vudero::fleet
