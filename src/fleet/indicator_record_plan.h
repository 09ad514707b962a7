// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which records an incremental read of one system of an indicator fetches:
// of each ring, the records written since the pointers of the cursor, and
// the newest one read before as an overlap (the whole ring without a
// cursor or under another serial number), through the indicator's own
// archive plan.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fleet/heat_record_plan.h"
#include "fleet/meter_cursor.h"
#include "fleet_store/fleet_store.h"
#include "link/record_span.h"
#include "model/device_images.h"

namespace vudero::fleet {

class IndicatorRecordPlan {
 public:
  // `system` 0..5; `memory` the buffer the read fills, whose head (with the
  // system's block) is in place when the plan is made.
  IndicatorRecordPlan(MeterCursor cursor, int system, ArchiveChoice archives, std::span<const std::uint8_t> memory);

  // The IndicatorPlanFn.
  std::vector<RecordSpan> Plan(std::span<const std::uint8_t> indicatorImage);

  const std::vector<RecordSpan>& Fetched() const { return fetched_; }
  const std::array<std::uint32_t, 3>& WriteCounts() const { return counts_; }
  MeterCursor NewCursor() const;

  // Every ring of the system: what the read may come to at most.
  static ArchiveSpanSettings WholeRings(int system, ArchiveChoice archives);
  static EntryKind KindOf(std::int32_t record, int system);

 private:
  MeterCursor cursor_;
  int system_;
  ArchiveChoice archives_;
  std::span<const std::uint8_t> memory_;
  bool whole_ = true;
  std::string serial_;
  std::array<std::uint32_t, 3> counts_{};
  std::array<std::int32_t, 4> pointers_{};
  std::vector<RecordSpan> fetched_;
};

}  // namespace vudero::fleet
