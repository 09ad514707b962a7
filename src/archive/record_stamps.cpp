// SPDX-License-Identifier: Apache-2.0
#include "archive/record_stamps.h"

#include "archive/record_fields.h"

namespace vudero {

// The raw stamp bytes are compared with hex limits, so 0x31 is day 31. Only the range is checked,
// not each digit: 0x1A passes, and StampValue then reads it as its fallback.
bool DayAndMonthLookValid(const std::uint8_t* rec) {
  return rec[record::Day] >= 0x01 && rec[record::Day] <= 0x31 && rec[record::Month] >= 0x01 &&
         rec[record::Month] <= 0x12;
}

bool HourStampLooksValid(const std::uint8_t* rec) { return DayAndMonthLookValid(rec) && rec[record::Hour] < 0x24; }

// Each byte is read as two decimal digits. A byte with a digit A..F falls back to year 2000, month
// or day 1, or hour 0 before the moment is made.
std::optional<ArchiveTime> StampTime(const std::uint8_t* rec) {
  return MakeArchiveTime(2000 + StampValue(rec[record::Year], 0), StampValue(rec[record::Month], 1),
                         StampValue(rec[record::Day], 1), StampValue(rec[record::Hour], 0));
}

std::optional<ArchiveTime> ValidRecordTime(const std::uint8_t* rec) {
  if (!HourStampLooksValid(rec)) return std::nullopt;
  return StampTime(rec);
}

// The year byte is not checked.
bool EventStampLooksValid(const std::uint8_t* ev) {
  return ev[event::Hour] < 0x24 && ev[event::Month] >= 0x01 && ev[event::Month] <= 0x12 && ev[event::Day] >= 0x01 &&
         ev[event::Day] <= 0x31 && ev[event::Minute] < 0x60 && ev[event::Second] < 0x60;
}

std::optional<ArchiveTime> ValidEventTime(const std::uint8_t* ev) {
  if (!EventStampLooksValid(ev)) return std::nullopt;
  return MakeArchiveTime(2000 + StampValue(ev[event::Year], 0), StampValue(ev[event::Month], 1),
                         StampValue(ev[event::Day], 1), StampValue(ev[event::Hour], 0),
                         StampValue(ev[event::Minute], 0), StampValue(ev[event::Second], 0));
}

}  // namespace vudero
