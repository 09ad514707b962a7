// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_dates.h"

#include <algorithm>
#include <charconv>

namespace vudero {

using namespace std::chrono;

std::optional<ArchiveTime> MakeArchiveTime(int y, int mo, int d, int h, int mi, int s) {
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Negative months and days are rejected explicitly, since the unsigned casts would otherwise
  // wrap them; date.ok() rejects impossible days such as 31.02 or 29.02 of a common year.
  if (mo < 1 || d < 1 || !date.ok()) return std::nullopt;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

void DateText::Append(std::string_view s) {
  // Text past the 24-character buffer is cut off silently.
  const std::size_t n = std::min(s.size(), sizeof data_ - size_);
  std::copy_n(s.data(), n, data_ + size_);
  size_ += n;
}

void DateText::AppendNumber(int value, int minDigits) {
  char digits[12];
  const auto res = std::to_chars(digits, digits + sizeof digits, value);
  // Leading zeros fill up to minDigits: 7 with 2 gives "07". A value already that long gets none.
  for (auto len = res.ptr - digits; len < minDigits; ++len) Append("0");
  Append({digits, static_cast<std::size_t>(res.ptr - digits)});
}

namespace {

void AppendDate(DateText& text, ArchiveTime t) {
  // Flooring to days gives the calendar date of the moment.
  const year_month_day date{floor<days>(t)};
  text.AppendNumber(static_cast<int>(static_cast<unsigned>(date.day())), 2);
  text.Append(".");
  text.AppendNumber(static_cast<int>(static_cast<unsigned>(date.month())), 2);
  text.Append(".");
  text.AppendNumber(static_cast<int>(date.year()), 4);
}

void AppendTime(DateText& text, ArchiveTime t) {
  // The time of day is the remainder after the day's start. Hours use one digit minimum, so seven
  // past five and nine seconds reads "7:05:09".
  const hh_mm_ss clock{t - floor<days>(t)};
  text.AppendNumber(static_cast<int>(clock.hours().count()), 1);
  text.Append(":");
  text.AppendNumber(static_cast<int>(clock.minutes().count()), 2);
  text.Append(":");
  text.AppendNumber(static_cast<int>(clock.seconds().count()), 2);
}

}  // namespace

DateText ShortDateText(ArchiveTime t) {
  DateText text;
  AppendDate(text, t);
  return text;
}

DateText TimeText(ArchiveTime t) {
  DateText text;
  AppendTime(text, t);
  return text;
}

DateText DateTimeText(ArchiveTime t) {
  DateText text;
  AppendDate(text, t);
  text.Append(" ");
  AppendTime(text, t);
  return text;
}

}  // namespace vudero
