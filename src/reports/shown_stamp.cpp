// SPDX-License-Identifier: Apache-2.0
#include "reports/shown_stamp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

namespace vudero {
namespace {

// Each digit run of a shown form written N.
enum StampField : int { kDay, kMonth, kYear, kHour, kMinute, kSecond, kStampFields };
struct ShownForm {
  std::string_view pattern;
  std::array<StampField, kStampFields> fields;  // the digit runs in order
  bool withTime;
};
constexpr ShownForm kShownForms[] = {
    {"N.N.N N:N:N", {kDay, kMonth, kYear, kHour, kMinute, kSecond}, true},
    {"N.N.N N:N", {kDay, kMonth, kYear, kHour, kMinute}, true},
    {"N.N.N", {kDay, kMonth, kYear}, false},
    {"N:N:N N/N/N", {kHour, kMinute, kSecond, kDay, kMonth, kYear}, true},
};

std::string Offset(long seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  const long minutes = (seconds < 0 ? -seconds : seconds) / 60;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02ld:%02ld", sign, minutes / 60 % 100, minutes % 60);
  return text;
}

std::string IsoOf(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text + Offset(t.tm_gmtoff);
}

}  // namespace

std::optional<ShownStamp> ParseShownStamp(std::string_view text) {
  std::string pattern;
  std::vector<int> runs;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      pattern += text[i++];
      continue;
    }
    int value = 0, digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) value = value * 10 + (text[i] - '0');
    if (digits > 4) return std::nullopt;
    pattern += 'N';
    runs.push_back(value);
  }
  const auto form = std::find_if(std::begin(kShownForms), std::end(kShownForms),
                                 [&](const ShownForm& f) { return f.pattern == pattern; });
  if (form == std::end(kShownForms)) return std::nullopt;
  std::array<int, kStampFields> at{};
  for (std::size_t i = 0; i < runs.size(); ++i) at[form->fields[i]] = runs[i];
  if (at[kYear] < 100) at[kYear] += 2000;  // a monthly stamp's year within the century
  if (at[kDay] < 1 || at[kDay] > 31 || at[kMonth] < 1 || at[kMonth] > 12 || at[kHour] > 23 || at[kMinute] > 59 ||
      at[kSecond] > 59)
    return std::nullopt;
  return ShownStamp{at[kDay], at[kMonth], at[kYear], at[kHour], at[kMinute], at[kSecond], form->withTime};
}

std::optional<std::string> IsoLocalTime(const ShownStamp& stamp) {
  std::tm t{};
  t.tm_year = stamp.year - 1900;
  t.tm_mon = stamp.month - 1;
  t.tm_mday = stamp.day;
  t.tm_hour = stamp.hour;
  t.tm_min = stamp.minute;
  t.tm_sec = stamp.second;
  t.tm_isdst = -1;  // whatever the zone's rules say for that day
  std::tm normal = t;
  if (std::mktime(&normal) == static_cast<std::time_t>(-1)) return std::nullopt;  // years past the shown ones
  // mktime moves a day the month lacks into the next month.
  if (normal.tm_mday != t.tm_mday || normal.tm_mon != t.tm_mon || normal.tm_year != t.tm_year) return std::nullopt;
  if (!stamp.withTime) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", stamp.year, stamp.month, stamp.day);
    return std::string(text);
  }
  // A wall time skipped by a change to summer time is kept as shown, with
  // the offset mktime settled on.
  normal.tm_hour = t.tm_hour;
  normal.tm_min = t.tm_min;
  normal.tm_sec = t.tm_sec;
  return IsoOf(normal);
}

std::string IsoLocalTime(long long secondsSinceEpoch) {
  const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  localtime_r(&seconds, &local);
  return IsoOf(local);
}

}  // namespace vudero
