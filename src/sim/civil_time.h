// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device time is a calendar time without a zone: seconds since 1970-01-01
// 00:00 counted as if every day had 86400 s. The device knows no time zones
// or daylight saving, so this is all it needs.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vudero::sim {

using CivilSeconds = std::int64_t;

struct CivilFields {
  int year = 1970;  // full year
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
};

CivilFields SplitCivil(CivilSeconds t);
CivilSeconds JoinCivil(int year, int month, int day, int hour, int minute, int second);
// False for a date that does not exist (30 February, month 13, hour 24 ...).
bool IsValidCivil(int year, int month, int day, int hour, int minute, int second);
// The computer's local time read as a calendar time.
CivilSeconds ComputerCivilNow();
// "YYYY-MM-DDTHH:MM:SS", or nothing when the text is not such a time.
std::optional<CivilSeconds> ParseCivil(std::string_view text);

inline constexpr CivilSeconds kHour = 3600;
inline constexpr CivilSeconds kDay = 86400;

}  // namespace vudero::sim
