// SPDX-License-Identifier: Apache-2.0
#include "fleet/indicator_record_plan.h"

#include <algorithm>

#include "archive/archive_rings.h"
#include "archive/indicator_plan.h"
#include "model/config_block.h"
#include "model/current_values.h"

namespace vudero::fleet {

IndicatorRecordPlan::IndicatorRecordPlan(MeterCursor cursor, int system, ArchiveChoice archives,
                                         std::span<const std::uint8_t> memory)
    : cursor_(std::move(cursor)), system_(system), archives_(archives), memory_(memory) {}

ArchiveSpanSettings IndicatorRecordPlan::WholeRings(int system, ArchiveChoice archives) {
  ArchiveSpanSettings span;
  span.systemOn.fill(0);
  // A system outside the planned range switches no system on.
  if (system >= 0 && system < kPlannedSystemCount) span.systemOn[static_cast<std::size_t>(system)] = 1;
  for (int kind = 0; kind < kArchiveKindCount; ++kind)
    span.records[static_cast<std::size_t>(kind)] = archives[static_cast<std::size_t>(kind)] ? ArchiveRingSize(kind) : 0;
  return span;
}

EntryKind IndicatorRecordPlan::KindOf(std::int32_t record, int system) {
  for (int kind = 0; kind < 3; ++kind) {
    if (record >= ArchiveRingStart(system, kind) && record < ArchiveRingEnd(system, kind))
      return static_cast<EntryKind>(kind);
  }
  return EntryKind::Events;
}

std::vector<RecordSpan> IndicatorRecordPlan::Plan(std::span<const std::uint8_t> indicatorImage) {
  // The system's copy of its meter's block, in device order.
  const std::size_t slot = kSystemSlotBase + kSystemSlotSize * static_cast<std::size_t>(system_);
  // If either image is too short, nothing is planned, and the serial and counts stay empty.
  if (indicatorImage.size() < kIndicatorSize || memory_.size() < slot + kConfigSize) return {};
  ConfigImageBytes image;
  // The system's block is copied in reverse into the image order the decoders take.
  std::reverse_copy(memory_.begin() + static_cast<std::ptrdiff_t>(slot),
                    memory_.begin() + static_cast<std::ptrdiff_t>(slot + kConfigSize), image.begin());
  serial_ = std::to_string(DecodeConfig(image).serialNumber);
  const CurrentValues values = DecodeCurrentValues(image);
  counts_ = {values.hourCount, values.dayCount, values.monthCount};
  whole_ = cursor_.serial.empty() || cursor_.serial != serial_;

  ArchiveSpanSettings span = WholeRings(system_, archives_);
  for (int kind = 0; kind < kArchiveKindCount; ++kind) {
    const auto k = static_cast<std::size_t>(kind);
    const std::int32_t size = ArchiveRingSize(kind);
    // The current pointer is kept for every kind, so that NewCursor can store it for the chosen
    // rings.
    pointers_[k] = ArchiveRingPointer(indicatorImage.data(), system_, kind);
    const auto& before = cursor_.ringPointer[k];
    if (!archives_[k] || whole_ || !before) continue;
    // The records written since, and the newest one read then.
    const std::int32_t written = ((pointers_[k] - *before) % size + size) % size;
    span.records[k] = std::min(written + 1, size);
  }
  // The indicator's own plan turns the record counts into spans, which are kept for the read's
  // entries.
  fetched_ = PlanIndicatorArchive(indicatorImage.data(), span);
  return fetched_;
}

MeterCursor IndicatorRecordPlan::NewCursor() const {
  MeterCursor next;
  next.serial = serial_;
  // Unchosen rings keep the cursor's pointer only under the same serial. Otherwise they are left
  // empty.
  for (std::size_t kind = 0; kind < 4; ++kind) {
    if (archives_[kind])
      next.ringPointer[kind] = pointers_[kind];
    else if (!whole_)
      next.ringPointer[kind] = cursor_.ringPointer[kind];
  }
  return next;
}

}  // namespace vudero::fleet
