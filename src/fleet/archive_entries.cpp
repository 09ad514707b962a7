// SPDX-License-Identifier: Apache-2.0
#include "fleet/archive_entries.h"

#include <algorithm>

#include "archive/record_fields.h"
#include "archive/record_stamps.h"
#include "model/device_images.h"

namespace vudero::fleet {
namespace {

constexpr std::size_t kEventsPerRecord = kRecordSize / kEventRecordSize;

// The spans in order with overlaps joined, so that no record is taken twice.
std::vector<RecordSpan> Joined(std::vector<RecordSpan> spans) {
  std::erase_if(spans, [](const RecordSpan& s) { return s.last <= s.first; });
  std::sort(spans.begin(), spans.end(), [](const RecordSpan& a, const RecordSpan& b) { return a.first < b.first; });
  std::vector<RecordSpan> joined;
  for (const RecordSpan& s : spans) {
    if (!joined.empty() && s.first <= joined.back().last)
      joined.back().last = std::max(joined.back().last, s.last);
    else
      joined.push_back(s);
  }
  return joined;
}

ArchiveEntry Entry(EntryKind kind, std::int64_t stamp, std::int64_t position, const std::uint8_t* bytes,
                   std::size_t size) {
  return {kind, stamp, position, std::vector<std::uint8_t>(bytes, bytes + size)};
}

}  // namespace

std::optional<std::int64_t> RecordSeconds(const std::uint8_t* record) {
  const auto at = ValidRecordTime(record);
  if (!at) return std::nullopt;
  return at->time_since_epoch().count();
}

std::optional<std::int64_t> EventSeconds(const std::uint8_t* event) {
  const auto at = ValidEventTime(event);
  if (!at) return std::nullopt;
  return at->time_since_epoch().count();
}

std::vector<ArchiveEntry> FetchedEntries(std::span<const std::uint8_t> records, std::vector<RecordSpan> spans,
                                         const std::array<std::uint32_t, 3>& writeCounts, KindOfRecord kindOf,
                                         int system) {
  std::vector<ArchiveEntry> entries;
  for (const RecordSpan& span : Joined(std::move(spans))) {
    for (std::int32_t n = std::max(span.first, 0); n < span.last; ++n) {
      const auto position = static_cast<std::int64_t>(n) * static_cast<std::int64_t>(kRecordSize);
      if (position + static_cast<std::int64_t>(kRecordSize) > static_cast<std::int64_t>(records.size())) break;
      const std::uint8_t* rec = records.data() + position;
      const EntryKind kind = kindOf(n, system);
      if (kind == EntryKind::Events) {
        for (std::size_t i = 0; i < kEventsPerRecord; ++i) {
          const std::uint8_t* ev = rec + i * kEventRecordSize;
          if (const auto stamp = EventSeconds(ev))
            entries.push_back(
                Entry(kind, *stamp, position + static_cast<std::int64_t>(i * kEventRecordSize), ev, kEventRecordSize));
        }
        continue;
      }
      const auto stamp = RecordSeconds(rec);
      if (stamp && LeU32(rec + record::Number) < writeCounts[static_cast<std::size_t>(kind)])
        entries.push_back(Entry(kind, *stamp, position, rec, kRecordSize));
    }
  }
  return entries;
}

}  // namespace vudero::fleet
