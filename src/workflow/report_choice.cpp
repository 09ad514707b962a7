// SPDX-License-Identifier: Apache-2.0
#include "workflow/report_choice.h"

#include "model/control_names.h"

namespace vudero {

// Matches only the hourly and daily archive tab sheet names exactly; every other page yields no
// report kind.
std::optional<ReportKind> ReportForPage(std::string_view pageName) {
  if (pageName == ctl::TabSheetHour.name) return ReportKind::Hourly;
  if (pageName == ctl::TabSheetDay.name) return ReportKind::Daily;
  return std::nullopt;
}

}  // namespace vudero
