// SPDX-License-Identifier: Apache-2.0
#include "sim/civil_time.h"

#include <charconv>
#include <ctime>

namespace vudero::sim {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, so January and February belong to the previous year and a leap
  // day falls at the end of the year.
  y -= m <= 2;
  // This subtraction turns truncating division into floor division for negative years, which picks
  // the 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // The day of the year counts from March 1, which gives 0. For example, m=1, d=1 gives 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 146097 days long; the final offset moves day zero to 1970-01-01. Tracing 1970-01-01:
  // y=1969, era=4, yoe=369, doy=306, doe=135080, and 584388+135080-719468 = 0.
  return era * 146097 + doe - 719468;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Division in C++ truncates toward zero; this steps the quotient down for negative quotients
  // with a remainder. For example, t=-1 gives day -1 and secs 86399, which is 23:59:59 on
  // 1969-12-31.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

CivilFields SplitCivil(CivilSeconds t) {
  const std::int64_t days = FloorDiv(t, kDay);
  const std::int64_t secs = t - days * kDay;
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The corrections for leap years (every 4, not every 100, every 400) give the year of the era
  // from the day of the era.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  CivilFields f;
  f.day = doy - (153 * mp + 2) / 5 + 1;
  f.month = mp < 10 ? mp + 3 : mp - 9;
  // Months counted from March put January and February in the next calendar year.
  f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2));
  f.hour = static_cast<int>(secs / 3600);
  f.minute = static_cast<int>(secs / 60 % 60);
  f.second = static_cast<int>(secs % 60);
  // The weekday runs 0..6 with Sunday as 0: (days + 4) mod 7 taken as a floor, so day 0 gives 4.
  f.weekday = static_cast<int>(FloorDiv(days + 4, 7) * -7 + days + 4);  // 1970-01-01 was a Thursday
  return f;
}

CivilSeconds JoinCivil(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
}

bool IsValidCivil(int year, int month, int day, int hour, int minute, int second) {
  if (month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59)
    return false;
  // Joining and splitting again catches days past the end of a month. For example, February 30
  // comes back as March 2, so the check fails. The year itself is not range-checked.
  const CivilFields back = SplitCivil(JoinCivil(year, month, day, 0, 0, 0));
  return back.day == day && back.month == month;
}

CivilSeconds ComputerCivilNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The local wall-clock time is counted as CivilSeconds with no zone offset applied.
  localtime_r(&now, &local);
  return JoinCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<CivilSeconds> ParseCivil(std::string_view text) {
  // Fixed widths: year, month, day, hour, minute, second and the separators before each.
  constexpr struct {
    std::size_t at, width;
    char before;
  } kFields[] = {{0, 4, 0}, {5, 2, '-'}, {8, 2, '-'}, {11, 2, 'T'}, {14, 2, ':'}, {17, 2, ':'}};
  if (text.size() != 19) return std::nullopt;
  int v[6] = {};
  for (int i = 0; i < 6; ++i) {
    const auto& f = kFields[i];
    if (f.before != 0 && text[f.at - 1] != f.before) return std::nullopt;
    const char* first = text.data() + f.at;
    const auto [end, ec] = std::from_chars(first, first + f.width, v[i]);
    // Each field must fill its full width with digits. A leading '-' is still accepted by
    // from_chars, so v[i] < 0 rejects fields such as "-1".
    if (ec != std::errc() || end != first + f.width || v[i] < 0) return std::nullopt;
  }
  if (!IsValidCivil(v[0], v[1], v[2], v[3], v[4], v[5])) return std::nullopt;
  return JoinCivil(v[0], v[1], v[2], v[3], v[4], v[5]);
}

}  // namespace vudero::sim
