// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dates and times the tables and the clock show, read back into their
// fields: the tables' "d.M.yyyy H:mm:ss", the hourly table's
// "dd.MM.yyyy H:mm", a date alone (a monthly stamp's "dd.MM.yy" among
// them), and the device clock's "HH:MM:SS DD/MM/YYYY". The exports write
// them in one form (CSV) or in ISO 8601 (JSON) from these fields.

#include <optional>
#include <string>
#include <string_view>

namespace vudero {

struct ShownStamp {
  int day = 1, month = 1, year = 2000;
  int hour = 0, minute = 0, second = 0;
  bool withTime = false;  // a date alone has no time of day
};

// The fields of `text` when it is one of the shown forms with fields in
// range; none for anything else ("---", a stamp with digits A..F).
std::optional<ShownStamp> ParseShownStamp(std::string_view text);

// "2026-12-16T23:54:23+03:00": the stamp as this computer's local time
// with the offset in force at it (the device keeps the local time it was
// set to), or "2026-12-16" for a date alone. None for a day the calendar
// does not have (31.02).
std::optional<std::string> IsoLocalTime(const ShownStamp& stamp);

// The same for a moment (seconds since the epoch), with its local offset.
std::string IsoLocalTime(long long secondsSinceEpoch);

}  // namespace vudero
