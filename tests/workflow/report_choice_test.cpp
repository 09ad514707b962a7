// SPDX-License-Identifier: Apache-2.0
// Which spreadsheet report the page shown gives.
#include "workflow/report_choice.h"

#include <gtest/gtest.h>

#include "model/control_names.h"

namespace vudero {
namespace {

// Every Page in kControlTable is walked, so a page added later without a report must also give
// nullopt.
TEST(ReportChoice, OnlyTheHourlyAndDailyArchivePagesGiveAReport) {
  EXPECT_EQ(ReportForPage(ctl::TabSheetHour.name), ReportKind::Hourly);
  EXPECT_EQ(ReportForPage(ctl::TabSheetDay.name), ReportKind::Daily);
  for (const ControlName& page : kControlTable) {
    // Controls that are not pages are skipped, and so are the two pages that do give a report.
    if (page.kind != ControlKind::Page || page == ctl::TabSheetHour || page == ctl::TabSheetDay) continue;
    EXPECT_EQ(ReportForPage(page.name), std::nullopt) << page.name;
  }
  // An empty page name gives no report.
  EXPECT_EQ(ReportForPage(""), std::nullopt);
}

}  // namespace
}  // namespace vudero
