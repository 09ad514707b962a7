// SPDX-License-Identifier: Apache-2.0
// The event table: one row per 16-byte event record of the layout.

#include <charconv>
#include <string>

#include "archive/archive_dates.h"
#include "archive/archive_rings.h"
#include "archive/decode_archives.h"
#include "archive/event_text.h"
#include "archive/record_fields.h"
#include "archive/record_stamps.h"

namespace vudero {

void DecodeEventTable(const ArchiveSource& source, TextTable& events) {
  const std::size_t count = source.layout.sizes[kEvents] / kEventRecordSize;
  const std::uint8_t* first = source.store + source.layout.starts[kEvents];
  // The table's last row stays empty.
  events.Reset(static_cast<int>(count) + 2, kEventColumns);
  for (std::size_t col = 0; col < kEventHeaders.size(); ++col) {
    events.Set(0, static_cast<int>(col), kEventHeaders[col]);
  }

  std::string text;
  char number[12];
  for (std::size_t i = 0; i < count; ++i) {
    const int row = static_cast<int>(i) + 1;
    const std::uint8_t* ev = first + kEventRecordSize * i;
    const auto end = std::to_chars(number, number + sizeof number, row).ptr;
    events.Set(row, event_col::Number, {number, static_cast<std::size_t>(end - number)});
    if (!EventStampLooksValid(ev)) continue;

    // A stamp that passes the digit checks can still name no real day
    // (31.02): its date stays empty rather than made up.
    if (const auto at = ValidEventTime(ev)) {
      events.Set(row, event_col::Time, DateTimeText(*at).view());
    }
    EventText(LeI16(ev + event::Code), LeU16(ev + event::What), LeU16(ev + event::Count), source.linkFault, text);
    events.Set(row, event_col::Text, text);
  }
}

}  // namespace vudero
