// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_layout.h"

#include "archive/archive_rings.h"
#include "model/device_images.h"

namespace vudero {

ArchiveLayout ArchiveLayoutOf(bool indicatorMode, int system) {
  ArchiveLayout layout;
  layout.indicatorMode = indicatorMode;
  if (!indicatorMode) {
    // Heat meter mode uses fixed sections. Each start is the sum of the sizes before it, and the
    // event section takes whatever of kHeatArchiveSize lies past 147456+36864+11520 = 195840.
    layout.sizes = {147456, 36864, 11520, kHeatArchiveSize - 195840};
    layout.starts = {0, 147456, 184320, 195840};
    return layout;
  }
  // Indicator mode starts at the system's hourly ring. The four rings follow one another in kind
  // order, so each start is the previous start plus its size.
  std::size_t at = kIndicatorRecordsOffset + kRecordSize * ArchiveRingStart(system, kHourly);
  for (int kind = 0; kind < kArchiveKindCount; ++kind) {
    layout.sizes[kind] = kRecordSize * ArchiveRingSize(kind);
    layout.starts[kind] = at;
    at += layout.sizes[kind];
  }
  return layout;
}

std::array<int, 3> ArchiveTableRows(bool indicatorMode) {
  // One row for every record of a ring, the newest wherever it stands.
  if (indicatorMode) return {ArchiveRingSize(kHourly) + 1, ArchiveRingSize(kDaily) + 1, ArchiveRingSize(kMonthly) + 1};
  // Fixed row counts for heat meter mode, header row included.
  return {1537, 385, 121};
}

}  // namespace vudero
