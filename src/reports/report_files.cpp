// SPDX-License-Identifier: Apache-2.0
#include "reports/report_files.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "reports/report_dates.h"

namespace vudero {
namespace {

// "5.3.2024 7:05" gives "2024-03-05"; an unparsable text gives "".
std::string IsoDate(const std::string& text) {
  const auto t = ParseReportDate(text);
  if (!t) return {};
  const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(*t)};
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return out;
}

}  // namespace

std::string ReportFileName(std::uint32_t serialNumber, ReportKind kind, const std::string& firstDate,
                           const std::string& lastDate) {
  // Serial 123, daily, "01.03.2024" to "31.03.2024" gives
  // "report_123_daily_2024-03-01_2024-03-31.xlsx"; an hourly name, or a daily one within one day,
  // carries one date; a date that does not parse is left out.
  std::string name = "report_" + std::to_string(serialNumber) + (kind == ReportKind::Hourly ? "_hourly" : "_daily");
  const std::string first = IsoDate(firstDate);
  const std::string last = IsoDate(lastDate);
  if (!first.empty()) name += "_" + first;
  if (kind == ReportKind::Daily && !last.empty() && last != first) name += "_" + last;
  return name + ".xlsx";
}

std::string ReportFileName(const DisplayState& state, const ConfigImageBytes& image, ReportKind kind,
                           ReportSelection selection) {
  // The selection may run either way; after the swap first is the earlier row.
  if (selection.first > selection.last) std::swap(selection.first, selection.last);
  const bool daily = kind == ReportKind::Daily;
  const TextTable& texts = daily ? state.archives.day.rowTexts : state.archives.hour.rowTexts;
  // Daily reports take dates from the day table's date column, hourly ones from the hour table's
  // start column.
  const int column = daily ? int{DayDate} : int{HourStartDate};
  return ReportFileName(DecodeConfig(image).serialNumber, kind, std::string(texts.Cell(selection.first, column)),
                        std::string(texts.Cell(selection.last, column)));
}

std::string UnusedPath(const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(dir) / name;
  std::error_code ec;
  // An error from exists counts as a free name; otherwise "report.xlsx" tries "report (2).xlsx",
  // "report (3).xlsx" and so on until one is free.
  if (!fs::exists(base, ec)) return base.string();
  for (int n = 2;; ++n) {
    fs::path candidate = base;
    candidate.replace_filename(base.stem().string() + " (" + std::to_string(n) + ")" + base.extension().string());
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

}  // namespace vudero
