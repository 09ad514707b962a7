// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_span_choice.h"

#include <algorithm>
#include <cmath>

namespace vudero {
namespace {

// The hourly count is chosen in days, but the read counts hourly records.
constexpr std::int32_t kHoursPerDay = 24;
// Six events share one record, so the event count is divided by 6 with truncation: 13 events read
// 2 records.
constexpr std::int32_t kEventsPerRecord = 6;

// The controls never hold a value outside their range.
std::int32_t Clamp(int kind, std::int32_t value) { return std::clamp(value, 0, kSpanLimits[kind].maximum); }

}  // namespace

void ArchiveSpanChoice::SetCount(int kind, std::int32_t value) {
  count_[kind] = Clamp(kind, value);
  // A whole count from a slider also becomes the typed count, so both controls show the same
  // value.
  typedCount_[kind] = count_[kind];
}

void ArchiveSpanChoice::SetTypedCount(int kind, double value) {
  const double bounded = std::clamp(value, 0.0, static_cast<double>(kSpanLimits[kind].maximum));
  typedCount_[kind] = bounded;
  // The typed value keeps its fraction, while the whole count truncates: 2.7 gives 2.
  count_[kind] = static_cast<std::int32_t>(std::trunc(bounded));
}

void ArchiveSpanChoice::ToggleAllSystems() {
  // The toggle follows the first system: if it is on, all systems go off, otherwise all go on.
  const bool on = !systemOn_[0];
  systemOn_.fill(on);
}

ArchiveSpanSettings ArchiveSpanChoice::SpanToRead() const {
  ArchiveSpanSettings span;
  // For example, counts {3, 10, 5, 13} read {72, 10, 5, 2} records.
  span.records = {count_[0] * kHoursPerDay, count_[1], count_[2], count_[3] / kEventsPerRecord};
  for (int s = 0; s < kSystems; ++s) span.systemOn[s] = systemOn_[s] ? 1 : 0;
  return span;
}

}  // namespace vudero
