#pragma once
// The data sheet of a spreadsheet report: the rectangle A1:CC80 filled from
// the display pass's state and the image it decoded (device, totals, the
// report's parameters) and from the selected rows of the hourly or daily
// archive table. The template's report sheet reads these cells.

#include <string>

#include "archive/archive_dates.h"
#include "display/display_state.h"
#include "model/config_block.h"
#include "reports/report_templates.h"
#include "workbook/cell_block.h"

namespace vudero {

inline constexpr int kReportRows = 80;     // A1:CC80
inline constexpr int kReportColumns = 81;

// Rows of the active archive table (row 0 holds the headers), in either order.
struct ReportSelection {
  int first = 1;
  int last = 1;
};

struct ReportParameters {
  std::string abonent;        // settings key Abonent
  std::string address;        // settings key Address
  int energyUnit = 1;         // settings key GKal; the tables must be in it already
  std::string programVersion; // the window caption's "VUDEro x.yy"
  ArchiveTime startupDate{};  // a daily report with unreadable dates falls back on it
};

// Fills `block` (kReportRows × kReportColumns). False when an hourly report
// has no readable start date in its first row; the block is then unusable.
bool FillReportBlock(ReportKind kind, const DisplayState& state, const ConfigImageBytes& image,
                     ReportSelection selection, const ReportParameters& parameters,
                     workbook::CellBlock& block);

}  // namespace vudero
