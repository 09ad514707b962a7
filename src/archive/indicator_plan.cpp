// SPDX-License-Identifier: Apache-2.0
#include "archive/indicator_plan.h"

#include <algorithm>

#include "archive/archive_rings.h"

namespace vudero {
namespace {

// With the ring still empty (pointer 0) the indicator's first records are
// read as well as the end of the ring.
constexpr std::int32_t kEmptyRingHead = 10;

void PlanRing(const std::uint8_t* indicatorImage, int system, int kind, std::int32_t count,
              std::vector<RecordSpan>& spans) {
  const std::int32_t size = ArchiveRingSize(kind);
  // A damaged block or an absent system can hold any pointer or count; held
  // to the ring, a bad value costs a wasted read, never one outside it.
  const std::int32_t p = std::min<std::int32_t>(ArchiveRingPointer(indicatorImage, system, kind), size);
  const std::int32_t n = std::min(count, size);
  const std::int32_t base = ArchiveRingStart(system, kind);
  const std::int32_t end = ArchiveRingEnd(system, kind);

  const std::int32_t first = base + std::max(p - n, 0);
  const std::int32_t last = p == 0 ? base + kEmptyRingHead : base + p;
  spans.push_back({first, last});
  if (first == base && p < n) spans.push_back({end + p - n, end});
}

}  // namespace

std::vector<RecordSpan> PlanIndicatorArchive(const std::uint8_t* indicatorImage, const ArchiveSpanSettings& span) {
  std::vector<RecordSpan> spans;
  for (int system = 0; system < kPlannedSystemCount; ++system) {
    if (span.systemOn[system] != 1) continue;
    for (int kind = 0; kind < kArchiveKindCount; ++kind) {
      if (span.records[kind] > 0) PlanRing(indicatorImage, system, kind, span.records[kind], spans);
    }
  }
  return spans;
}

std::size_t IndicatorArchiveRecordsAtMost(const ArchiveSpanSettings& span) {
  // A ring reads at most its asked count (held to the ring), and an empty
  // ring its first records as well.
  std::size_t records = 0;
  for (int system = 0; system < kPlannedSystemCount; ++system) {
    if (span.systemOn[system] != 1) continue;
    for (int kind = 0; kind < kArchiveKindCount; ++kind) {
      if (span.records[kind] <= 0) continue;
      records += static_cast<std::size_t>(std::min(span.records[kind], ArchiveRingSize(kind)) + kEmptyRingHead);
    }
  }
  return records;
}

RecordSpan HeatArchivePlan() { return {0, static_cast<std::int32_t>(kHeatArchiveSize / kRecordSize)}; }

}  // namespace vudero
