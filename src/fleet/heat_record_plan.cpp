// SPDX-License-Identifier: Apache-2.0
#include "fleet/heat_record_plan.h"

#include <algorithm>

#include "archive/archive_layout.h"
#include "archive/indicator_plan.h"
#include "archive/record_fields.h"
#include "fleet/archive_entries.h"
#include "model/config_block.h"
#include "model/current_values.h"
#include "model/device_images.h"

namespace vudero::fleet {
namespace {

// Record sizes as signed 32-bit values, so that record and slot numbers can be computed with them
// without mixing signed and unsigned types.
constexpr auto kRecord = static_cast<std::int32_t>(kRecordSize);
constexpr auto kEventBytes = static_cast<std::int32_t>(kEventRecordSize);
constexpr std::int32_t kEventsPerRecord = kRecord / kEventBytes;

// Sections in device records: hourly, daily, monthly, then the events.
std::int32_t SectionStart(int kind) {
  // The layout gives each section's start in bytes. Dividing by the record size turns it into a
  // device record number.
  return static_cast<std::int32_t>(ArchiveLayoutOf(false, 0).starts[static_cast<std::size_t>(kind)]) / kRecord;
}
std::int32_t SectionRecords(int kind) {
  return static_cast<std::int32_t>(ArchiveLayoutOf(false, 0).sizes[static_cast<std::size_t>(kind)]) / kRecord;
}

// The event records a record read reaches: the archive memory cut down to
// whole records leaves the ring's last few events out of reach.
std::int32_t EventRecordsEnd() { return HeatArchivePlan().last; }
// The event records within reach: from the start of section 3 up to the end of the archive plan.
std::int32_t EventRecords() { return EventRecordsEnd() - SectionStart(3); }
std::int32_t EventSlots() { return EventRecords() * kEventsPerRecord; }

// Records numbered [from, to) of a ring of `size` slots from record `start`.
void AppendNumbers(std::int32_t start, std::int32_t size, std::uint32_t from, std::uint32_t to,
                   std::vector<RecordSpan>& spans) {
  // An empty or reversed range adds no span.
  if (to <= from) return;
  const auto first = static_cast<std::int32_t>(from % static_cast<std::uint32_t>(size));
  // At most one ring's worth of records is asked for. For example, with size 10, from 3 and to 25,
  // the count is capped at 10.
  const auto count = static_cast<std::int32_t>(std::min<std::uint32_t>(to - from, static_cast<std::uint32_t>(size)));
  // With start S and size 10, numbers 8 to 12 give first 8 and count 5. Since 8 + 5 > 10, the
  // range wraps into {S+8, S+10} and {S, S+3}.
  if (first + count <= size) {
    spans.push_back({start + first, start + first + count});
    return;
  }
  spans.push_back({start + first, start + size});
  spans.push_back({start, start + first + count - size});
}

}  // namespace

HeatRecordPlan::HeatRecordPlan(MeterCursor cursor, ArchiveChoice archives)
    : cursor_(std::move(cursor)), archives_(archives), eventRecordRead_(static_cast<std::size_t>(EventRecords())) {}

// A record outside all three sections is treated as part of the events.
EntryKind HeatRecordPlan::KindOf(std::int32_t record, int /*system*/) {
  for (int kind = 2; kind >= 0; --kind) {
    if (record >= SectionStart(kind) && record < SectionStart(kind) + SectionRecords(kind))
      return static_cast<EntryKind>(kind);
  }
  return EntryKind::Events;
}

std::vector<RecordSpan> HeatRecordPlan::Next(std::span<const std::uint8_t> registerBytes,
                                             std::span<const std::uint8_t> records) {
  std::vector<RecordSpan> spans;
  // The block is decoded and the numbered rings are planned only on the first call. Later calls
  // only go on with the event walk.
  if (!begun_) {
    begun_ = true;
    Begin(registerBytes, spans);
  }
  if (following_) Follow(records, spans);
  // Every span asked for is kept across calls, so the read's entries can be built from all of
  // them.
  fetched_.insert(fetched_.end(), spans.begin(), spans.end());
  return spans;
}

void HeatRecordPlan::Begin(std::span<const std::uint8_t> registerBytes, std::vector<RecordSpan>& spans) {
  // With a short block no spans are planned, and the serial and counts stay empty.
  if (registerBytes.size() < kConfigSize) return;
  // The block as the images hold it: reversed.
  ConfigImageBytes image;
  std::reverse_copy(registerBytes.begin(), registerBytes.begin() + kConfigSize, image.begin());
  serial_ = std::to_string(DecodeConfig(image).serialNumber);
  const CurrentValues values = DecodeCurrentValues(image);
  counts_ = {values.hourCount, values.dayCount, values.monthCount};
  // Without a stored serial, or with a different one, every chosen ring is read whole.
  whole_ = cursor_.serial.empty() || cursor_.serial != serial_;

  for (int kind = 0; kind < 3; ++kind) {
    if (!archives_[static_cast<std::size_t>(kind)]) continue;
    const std::uint32_t count = counts_[static_cast<std::size_t>(kind)];
    const auto size = static_cast<std::uint32_t>(SectionRecords(kind));
    // The ring holds the newest `size` records.
    const std::uint32_t oldest = count > size ? count - size : 0;
    std::uint32_t from = oldest;
    const auto& newest = cursor_.newestRecord[static_cast<std::size_t>(kind)];
    // A count below the cursor's: the archives were cleared since.
    if (!whole_ && newest && *newest < count) from = std::max(oldest, *newest + 1);
    AppendNumbers(SectionStart(kind), SectionRecords(kind), from, count, spans);
  }

  if (!archives_[3]) return;
  // A missing stored slot, or one outside the ring, means the walk has nowhere to start.
  if (whole_ || !cursor_.eventSlot || *cursor_.eventSlot < 0 || *cursor_.eventSlot >= EventSlots()) {
    ReadRestOfEvents(spans);
    return;
  }
  following_ = true;
  checkingStart_ = true;
  slot_ = *cursor_.eventSlot;
}

void HeatRecordPlan::Follow(std::span<const std::uint8_t> records, std::vector<RecordSpan>& spans) {
  const std::int32_t eventsAt = SectionStart(3) * kRecord;
  while (following_) {
    // If the record holding the slot has not arrived yet, it is requested together with up to
    // chunk_ − 1 unread records after it, never past the ring's end. The walk then returns and
    // resumes on the next call.
    const std::int32_t record = slot_ / kEventsPerRecord;
    if (!eventRecordRead_[static_cast<std::size_t>(record)]) {
      std::int32_t last = record + 1;
      while (last < EventRecords() && last - record < chunk_ && !eventRecordRead_[static_cast<std::size_t>(last)])
        ++last;
      ReadEventRecords(record, last, spans);
      // The chunk grows 2, 8, 20 and then stays at 20.
      chunk_ = std::min(chunk_ * 4, 20);
      return;
    }
    const std::size_t at = static_cast<std::size_t>(eventsAt) + static_cast<std::size_t>(slot_) * kEventBytes;
    // A slot beyond the bytes read so far has no stamp.
    const auto stamp = at + kEventBytes <= records.size() ? EventSeconds(records.data() + at) : std::nullopt;
    if (checkingStart_) {
      checkingStart_ = false;
      // The ring has turned past the newest event read: read it whole.
      if (!stamp || *stamp != cursor_.eventStamp) {
        following_ = false;
        ReadRestOfEvents(spans);
        return;
      }
    } else if (!stamp || *stamp < cursor_.eventStamp) {
      following_ = false;
      return;
    }
    newestSlot_ = slot_;
    newestStamp_ = *stamp;
    slot_ = (slot_ + 1) % EventSlots();
    // At most one full turn of the ring is walked.
    if (++steps_ >= EventSlots()) following_ = false;
  }
}

void HeatRecordPlan::ReadRestOfEvents(std::vector<RecordSpan>& spans) {
  // Makes NewCursor search the whole ring for the newest event.
  eventsWhole_ = true;
  std::int32_t first = 0;
  // Each run of records not yet read becomes one span.
  while (first < EventRecords()) {
    if (eventRecordRead_[static_cast<std::size_t>(first)]) {
      ++first;
      continue;
    }
    std::int32_t last = first + 1;
    while (last < EventRecords() && !eventRecordRead_[static_cast<std::size_t>(last)]) ++last;
    ReadEventRecords(first, last, spans);
    first = last;
  }
}

void HeatRecordPlan::ReadEventRecords(std::int32_t first, std::int32_t last, std::vector<RecordSpan>& spans) {
  // Marking the records keeps later walks or whole reads from asking for them again.
  for (std::int32_t r = first; r < last; ++r) eventRecordRead_[static_cast<std::size_t>(r)] = true;
  spans.push_back({SectionStart(3) + first, SectionStart(3) + last});
}

MeterCursor HeatRecordPlan::NewCursor(std::span<const std::uint8_t> records) const {
  MeterCursor next;
  next.serial = serial_;
  for (std::size_t kind = 0; kind < 3; ++kind) {
    if (archives_[kind])
      next.newestRecord[kind] = counts_[kind] > 0 ? std::optional(counts_[kind] - 1) : std::nullopt;
    else if (!whole_)
      next.newestRecord[kind] = cursor_.newestRecord[kind];
  }
  if (!archives_[3]) {
    // For the events archive when it is not chosen, the stored slot and stamp are carried over
    // only under the same serial.
    if (!whole_) {
      next.eventSlot = cursor_.eventSlot;
      next.eventStamp = cursor_.eventStamp;
    }
    return next;
  }
  if (!eventsWhole_) {
    // If the walk found no event at or after the cursor's stamp, no event slot is stored.
    if (newestSlot_ >= 0) {
      next.eventSlot = newestSlot_;
      next.eventStamp = newestStamp_;
    }
    return next;
  }
  // The newest event of the whole ring: the latest stamp, the last slot of
  // those that share it.
  const std::size_t eventsAt = static_cast<std::size_t>(SectionStart(3)) * kRecordSize;
  for (std::int32_t slot = 0; slot < EventSlots(); ++slot) {
    const std::size_t at = eventsAt + static_cast<std::size_t>(slot) * kEventBytes;
    if (at + kEventBytes > records.size()) break;
    const auto stamp = EventSeconds(records.data() + at);
    // Using `>=` means that among slots sharing the latest stamp, the last one wins. The scan
    // stops at the end of the bytes read.
    if (stamp && (!next.eventSlot || *stamp >= next.eventStamp)) {
      next.eventSlot = slot;
      next.eventStamp = *stamp;
    }
  }
  return next;
}

}  // namespace vudero::fleet
