// SPDX-License-Identifier: Apache-2.0
#pragma once
// The data sheet of a spreadsheet report: the rectangle A1:CC80 filled from
// the display pass's state and the image it decoded (device, totals, the
// report's parameters) and from the selected rows of the hourly or daily
// archive table. The template's report sheet reads these cells.

#include <optional>
#include <string>

#include "archive/archive_dates.h"
#include "display/display_state.h"
#include "model/config_block.h"
#include "reports/report_templates.h"
#include "workbook/cell_block.h"

namespace vudero {

inline constexpr int kReportRows = 80;  // A1:CC80
inline constexpr int kReportColumns = 81;
inline constexpr int kDailyReportDays = 46;  // the template's rows of days

// Rows of the active archive table (row 0 holds the headers), in either
// order; their dates name the report's days. Days asked for by date (the
// command line) take the place of the rows' dates: the hourly report's day
// is `firstDay`, the daily report runs from `firstDay` to `lastDay`.
struct ReportSelection {
  int first = 1;
  int last = 1;
  std::optional<ArchiveTime> firstDay;
  std::optional<ArchiveTime> lastDay;
};

struct ReportParameters {
  std::string abonent;         // settings key Abonent
  std::string address;         // settings key Address
  int energyUnit = 1;          // settings key GKal; the tables must be in it already
  std::string programVersion;  // the window caption's "VUDEro x.yy"
  ArchiveTime startupDate{};   // a daily report with unreadable dates falls back on it
};

struct ReportFill {
  // False when an hourly report has no readable start date in its first
  // row; the block is then unusable.
  bool filled = false;
  // Records of the report's span that found their slot taken by another.
  int unplaced = 0;
};

// Fills `block` (kReportRows × kReportColumns). Every record of the table
// whose period falls in the report's span lands in the row of that period,
// wherever it is stored; rows without a record are gaps.
ReportFill FillReportBlock(ReportKind kind, const DisplayState& state, const ConfigImageBytes& image,
                           ReportSelection selection, const ReportParameters& parameters, workbook::CellBlock& block);

// The days a daily report of this selection covers; 0 when its first day
// comes after its last.
int DailyReportDays(const ArchiveRecordTable& table, ReportSelection selection, ArchiveTime startupDate);

}  // namespace vudero
