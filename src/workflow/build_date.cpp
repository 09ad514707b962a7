// SPDX-License-Identifier: Apache-2.0
#include "workflow/build_date.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace vudero {

namespace {

std::string DayText(std::chrono::sys_seconds when) {
  using namespace std::chrono;
  // floor rounds toward the earlier day, so times before 1970 still land on the right calendar
  // day.
  const year_month_day day{floor<days>(when)};
  char text[16];
  // Sixteen bytes hold "yyyy-mm-dd" and its terminator for four-digit years.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

}  // namespace

std::string BuildDateText(const std::string& programFile, std::int64_t sourceDateEpoch) {
  namespace fs = std::filesystem;
  using namespace std::chrono;
  // Zero counts as a given date (epoch 86400 gives "1970-01-02"); only a negative value falls back
  // to the file.
  if (sourceDateEpoch >= 0) return DayText(sys_seconds{seconds{sourceDateEpoch}});
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(programFile, ec);
  if (ec) return {};
  // to_sys moves the file clock's time to the system clock, and floor drops the fraction of a
  // second.
  return DayText(floor<seconds>(fs::file_time_type::clock::to_sys(written)));
}

}  // namespace vudero
