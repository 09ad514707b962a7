// SPDX-License-Identifier: Apache-2.0
#pragma once
// Names of saved reports: the device's serial number, the report kind and
// its period, made unique in the folder so that no file is overwritten.

#include <cstdint>
#include <string>

#include "reports/report_sheet.h"
#include "reports/report_templates.h"

namespace vudero {

// "report_12345_hourly_2026-12-01.xlsx", "report_12345_daily_2026-11-01_2026-11-30.xlsx";
// the dates are the report's first and last days as the tables show them
// ("dd.MM.yyyy"); an unreadable date is left out.
std::string ReportFileName(std::uint32_t serialNumber, ReportKind kind, const std::string& firstDate,
                           const std::string& lastDate);

// The name of the report of these selected rows: the day of the hourly
// report, the first and last day of the daily report.
std::string ReportFileName(const DisplayState& state, const ConfigImageBytes& image, ReportKind kind,
                           ReportSelection selection);

// `dir` + `name`, or with " (2)", " (3)" … before the extension when taken.
std::string UnusedPath(const std::string& dir, const std::string& name);

}  // namespace vudero
