// SPDX-License-Identifier: Apache-2.0
#include "reports/report_dates.h"

#include <charconv>

namespace vudero {
namespace {

// "dd.MM" is five characters.
constexpr std::size_t kYearStart = 5;  // "dd.MM" before ".yyyy"

// A number of 1 to `maxDigits` digits at `at`, then `sep` (or the end of
// the text when sep is 0); advances `at`.
bool Field(std::string_view text, std::size_t& at, std::size_t maxDigits, char sep, int& value) {
  const char* begin = text.data() + at;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  const std::size_t digits = static_cast<std::size_t>(end - begin);
  // from_chars for int accepts a leading minus, so the sign is refused here; a field of more than
  // maxDigits digits (a three-digit day) fails.
  if (ec != std::errc{} || digits == 0 || digits > maxDigits || *begin == '-' || *begin == '+') return false;
  at += digits;
  if (sep == 0) return at == text.size();
  if (at >= text.size() || text[at] != sep) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<ArchiveTime> ParseReportDate(std::string_view text) {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  std::size_t at = 0;
  const auto space = text.find(' ');
  const std::string_view date = text.substr(0, space);
  // The date is everything before the first space: "5.3.2024 7:05" gives day 5, month 3, year
  // 2024, hour 7, minute 5, second 0.
  if (!Field(date, at, 2, '.', day) || !Field(date, at, 2, '.', month) || !Field(date, at, 4, 0, year))
    return std::nullopt;
  if (space != std::string_view::npos) {
    const std::string_view time = text.substr(space + 1);
    at = 0;
    if (!Field(time, at, 2, ':', hour)) return std::nullopt;
    // Seconds are read only when another colon follows the minutes; a trailing space leaves an
    // empty time and fails.
    const bool withSeconds = time.find(':', at) != std::string_view::npos;
    if (!Field(time, at, 2, withSeconds ? ':' : 0, minute)) return std::nullopt;
    if (withSeconds && !Field(time, at, 2, 0, second)) return std::nullopt;
  }
  // Range checks of the fields are left to MakeArchiveTime.
  return MakeArchiveTime(year, month, day, hour, minute, second);
}

DateText ReportDateTimeText(ArchiveTime t) {
  // Midnight is a moment equal to its own day's floor.
  const bool midnight = std::chrono::floor<std::chrono::days>(t) == t;
  return midnight ? ShortDateText(t) : DateTimeText(t);
}

std::string_view WithoutYear(std::string_view date) {
  // "05.03.2024" gives "05.03"; a text of five characters or fewer is returned whole.
  return date.size() > kYearStart ? date.substr(0, kYearStart) : date;
}

}  // namespace vudero
