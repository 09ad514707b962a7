// SPDX-License-Identifier: Apache-2.0
// The spreadsheet report end to end: a hand-made display state through the
// writer into a real template, read back with openpyxl.

#include "reports/spreadsheet_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <vector>

#include "../printing/pdf_text.h"
#include "export_fixture.h"
#include "file_size_limit.h"
#include "model/config_layout.h"
#include "report_reader.h"
#include "reports/report_files.h"
#include "settings/report_password.h"
#include "workbook/xlsx_package.h"
#include "zip_claims.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::hours;
using testing::ImageBuilder;
using testing::ReadWithOpenpyxl;

constexpr int kNoHourMissing = 100;

ArchiveTime At(int year, int month, int day, int hour = 0) { return *MakeArchiveTime(year, month, day, hour); }

// The table rows first..last, selected as in the window.
ReportSelection Rows(int first, int last) {
  ReportSelection selection;
  selection.first = first;
  selection.last = last;
  return selection;
}

class SpreadsheetReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::ScratchDir("vudero-report-");
    request_.templateDir = std::string(VUDERO_TEMPLATE_DIR) + "/";
    request_.outputPath = (dir_ / "report.xlsx").string();
    request_.parameters.programVersion = "VUDEro 1.62";
    request_.parameters.abonent = "Абонент 7";
    request_.parameters.address = "ул. Заводская, 1";
    request_.parameters.startupDate = At(2026, 12, 20, 9);
    image_.U32(addr::SerialNumber, 4242).U16(addr::SchemeCode, 3).Clock(0x05, 0x12, 0x26, 0x10, 0x07, 0);
    state_.controls[ctl::LabelVRT].text = "Теплосчётчик ВРТ";
    state_.controls[ctl::Shema].text = "Схема 3";
  }

  // Hourly table rows 1.. ending at the given moments; the period's Q = row number.
  void HourRows(const std::vector<ArchiveTime>& ends) {
    auto& t = state_.archives.hour;
    t.rowTexts.Reset(static_cast<int>(ends.size()) + 1, 4);
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      t.rowTexts.Set(row, HourStartDate, ShortDateText(ends[i] - hours{1}).view());
      t.rowTexts.Set(row, HourStartTime, TimeText(ends[i] - hours{1}).view());
      t.rowTexts.Set(row, HourEndTime, TimeText(ends[i]).view());
      t.rowTexts.Set(row, HourEndDate, ShortDateText(ends[i]).view());
      t.rowValues[row][row_value::PeriodQ] = row;
      t.rowValues[row][row_value::Constant1] = 1;  // as the archive decoding stores it
    }
  }
  // The hours of 01.12.2026 from 23:00 the day before to 01:00 the day after, but `missing`.
  void DayOfHours(int missing = kNoHourMissing) {
    std::vector<ArchiveTime> ends;
    for (int h = -1; h <= 25; ++h)
      if (h != missing) ends.push_back(At(2026, 12, 1) + hours{h});
    HourRows(ends);
  }
  void DayRows(const std::vector<ArchiveTime>& dates) {
    auto& t = state_.archives.day;
    t.rowTexts.Reset(static_cast<int>(dates.size()) + 1, 2);
    for (std::size_t i = 0; i < dates.size(); ++i) {
      t.rowTexts.Set(static_cast<int>(i) + 1, DayDate, ShortDateText(dates[i]).view());
      t.rowValues[i + 1][row_value::PeriodQ] = 10.0 * (i + 1);
    }
  }

  // LibreOffice Calc converts the written reports into `filter`'s format in
  // the scratch folder (headless, with a profile of its own).
  void ConvertWithCalc(const std::string& filter, const std::vector<std::string>& reports) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    std::string command = "HOME='" + home.string() + "' '" + VUDERO_SOFFICE + "' -env:UserInstallation=file://" +
                          (home / "profile").string() + " --headless --convert-to '" + filter + "' --outdir '" +
                          dir_.string() + "'";
    for (const auto& report : reports) command += " '" + report + "'";
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0);
  }

  testing::ReadReport Build(ReportKind kind, ReportSelection selection) {
    request_.kind = kind;
    request_.selection = selection;
    outcome_ = BuildSpreadsheetReport(state_, image_.image, request_);
    EXPECT_TRUE(outcome_.saved) << outcome_.detail;
    auto read = ReadWithOpenpyxl(request_.outputPath, password_);
    EXPECT_TRUE(read.ok);
    return read;
  }

  // The report sheet as LibreOffice Calc computes it from the written
  // report.
  std::string ComputedReportSheet() {
    ConvertWithCalc("csv:Text - txt - csv (StarCalc):44,34,76,1", {request_.outputPath});
    return testing::ReadFileBytes(dir_ / "report.csv");
  }

  fs::path dir_;
  DisplayState state_;
  ImageBuilder image_;
  ReportRequest request_;
  ReportOutcome outcome_;
  std::string password_;
};

TEST_F(SpreadsheetReportTest, DailyMissingMiddleDayGivesGapRowWithShortDate) {
  DayRows({At(2026, 12, 1), At(2026, 12, 3)});
  const auto r = Build(ReportKind::Daily, Rows(1, 2));
  EXPECT_EQ(r.Data("A15"), "01.12.2026");
  EXPECT_EQ(r.Data("AR15"), "01.12");
  EXPECT_EQ(r.Number("G15"), 10);
  // The gap row: only its date and its hours.
  for (const char* empty : {"A16", "B16", "C16", "G16", "AQ16", "AT16"}) EXPECT_EQ(r.data.count(empty), 0u) << empty;
  EXPECT_EQ(r.Data("AR16"), "02.12");
  EXPECT_EQ(r.Number("AS16"), 24);
  EXPECT_EQ(r.Data("A17"), "03.12.2026");
  EXPECT_EQ(r.Number("G17"), 20);
  EXPECT_EQ(r.data.count("A18") + r.data.count("AR18") + r.data.count("AS18"), 0u);
  EXPECT_EQ(r.Data("C8"), "30.11.2026");
  EXPECT_EQ(r.Data("A8"), "01.12.2026");
  EXPECT_EQ(r.Data("B8"), "03.12.2026");
  EXPECT_EQ(r.Data("D8"), "03.12.2026");
}

TEST_F(SpreadsheetReportTest, HourlyDayWithoutThreeToFourGivesGapInSlotThree) {
  DayOfHours(4);                                          // the row ending 04:00 is missing
  const auto r = Build(ReportKind::Hourly, Rows(3, 26));  // row 3 is 00:00-01:00
  EXPECT_EQ(r.Data("A15"), "1:00:00");
  EXPECT_EQ(r.Data("A17"), "3:00:00");
  EXPECT_EQ(r.data.count("A18"), 0u);
  EXPECT_EQ(r.data.count("G18"), 0u);
  EXPECT_EQ(r.Number("B18"), 1);
  EXPECT_EQ(r.Number("AS18"), 1);
  EXPECT_EQ(r.Data("A19"), "5:00:00");
  EXPECT_EQ(r.Number("AS19"), 24);
  EXPECT_EQ(r.Number("AR19"), 1);  // the hourly report keeps the stored value there
  EXPECT_EQ(r.Data("A38"), "0:00:00");
  EXPECT_EQ(r.data.count("A39") + r.data.count("B39"), 0u);
  EXPECT_EQ(r.Data("B8"), "00:00");
  EXPECT_EQ(r.Data("B9"), "24:00");
  EXPECT_EQ(r.Data("C8"), "30.11.2026 1:00:00");
  EXPECT_EQ(r.Data("A8"), "01.12.2026");
  EXPECT_EQ(r.Data("D8"), "02.12.2026");
}

// Whichever row of the day is selected, the first rows of the table among
// them, every hour of the day lands in its own slot.
TEST_F(SpreadsheetReportTest, HourlyReportFillsTheDayFromAnySelectedRow) {
  for (int selectedFirst : {1, 2, 3, 7, 26}) {
    SCOPED_TRACE(selectedFirst);
    // The table starts with the day's first hour when row 1 or 2 is chosen.
    std::vector<ArchiveTime> ends;
    for (int h = selectedFirst <= 2 ? 1 : -1; h <= 25; ++h) ends.push_back(At(2026, 12, 1) + hours{h});
    HourRows(ends);
    const int firstHourRow = selectedFirst <= 2 ? 1 : 3;
    const auto r = Build(ReportKind::Hourly, Rows(selectedFirst, selectedFirst));
    EXPECT_EQ(r.Data("A8"), selectedFirst == 26 ? "02.12.2026" : "01.12.2026");  // where the selected hour ends
    for (int slot = 0; slot < 24; ++slot)
      EXPECT_EQ(r.Number("G" + std::to_string(15 + slot)), firstHourRow + slot) << slot;
    EXPECT_EQ(r.data.count("B12"), 0u);  // every record placed
  }
}

// A ring that has wrapped inside the day stores its last hours before its
// first ones; a record that repeats an hour already placed (the clock set
// back) is counted and leaves the hours after it in place.
TEST_F(SpreadsheetReportTest, HourlyRecordsLandInTheirHourWhereverTheyAreStored) {
  std::vector<ArchiveTime> ends;
  for (int h = 13; h <= 24; ++h) ends.push_back(At(2026, 12, 1) + hours{h});  // rows 1..12, the newest
  for (int h = 1; h <= 5; ++h) ends.push_back(At(2026, 12, 1) + hours{h});    // rows 13..17, the oldest
  ends.push_back(At(2026, 12, 1) + hours{3});                                 // row 18: 02:00-03:00 again
  for (int h = 6; h <= 12; ++h) ends.push_back(At(2026, 12, 1) + hours{h});   // rows 19..25
  HourRows(ends);
  const auto r = Build(ReportKind::Hourly, Rows(13, 13));
  const int rowOfHour[24] = {13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int slot = 0; slot < 24; ++slot) EXPECT_EQ(r.Number("G" + std::to_string(15 + slot)), rowOfHour[slot]) << slot;
  EXPECT_EQ(r.Number("B12"), 1);
  EXPECT_EQ(outcome_.unplaced, 1);
  EXPECT_EQ(r.data.count("A39") + r.data.count("A40"), 0u);
}

// Daily rows land on their day whatever order the table holds them in: a
// day repeated inside the selection is counted and the days after it stay.
TEST_F(SpreadsheetReportTest, DailyRecordsLandOnTheirDay) {
  DayRows({At(2026, 12, 1), At(2026, 12, 2), At(2026, 12, 1), At(2026, 12, 3), At(2026, 12, 4)});
  const auto r = Build(ReportKind::Daily, Rows(1, 5));
  const int rowOfDay[] = {1, 2, 4, 5};
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(r.Number("G" + std::to_string(15 + slot)), 10 * rowOfDay[slot]) << slot;
  EXPECT_EQ(r.Data("AR18"), "04.12");
  EXPECT_EQ(r.data.count("AR19"), 0u);
  EXPECT_EQ(r.Number("B12"), 1);
}

// Days asked for by date (the command line): a span across the ring's wrap,
// with days the ring does not hold before and after its records.
TEST_F(SpreadsheetReportTest, DaysAskedForByDateAcrossTheRingsWrap) {
  DayRows({At(2026, 12, 3), At(2026, 12, 4), At(2026, 11, 30), At(2026, 12, 1), At(2026, 12, 2)});
  ReportSelection span;
  span.firstDay = At(2026, 11, 28);
  span.lastDay = At(2026, 12, 5);
  const auto r = Build(ReportKind::Daily, span);
  EXPECT_EQ(r.Data("A8"), "28.11.2026");
  EXPECT_EQ(r.Data("D8"), "05.12.2026");
  EXPECT_EQ(r.Data("C8"), "27.11.2026");
  const char* shortDates[] = {"28.11", "29.11", "30.11", "01.12", "02.12", "03.12", "04.12", "05.12"};
  const int rowOfDay[] = {0, 0, 3, 4, 5, 1, 2, 0};
  for (int slot = 0; slot < 8; ++slot) {
    const std::string row = std::to_string(15 + slot);
    EXPECT_EQ(r.Data("AR" + row), shortDates[slot]) << slot;
    if (rowOfDay[slot] == 0) {
      EXPECT_EQ(r.data.count("G" + row), 0u) << slot;
    } else {
      EXPECT_EQ(r.Number("G" + row), 10 * rowOfDay[slot]) << slot;
    }
  }
  EXPECT_EQ(r.data.count("AR23"), 0u);

  // The hourly report of a day asked for by date.
  DayOfHours(4);
  ReportSelection day;
  day.firstDay = At(2026, 12, 1);
  const auto h = Build(ReportKind::Hourly, day);
  EXPECT_EQ(h.Data("A8"), "01.12.2026");
  EXPECT_EQ(h.Data("D8"), "02.12.2026");
  EXPECT_EQ(h.Number("G15"), 3);
  EXPECT_EQ(h.data.count("G18"), 0u);
  EXPECT_EQ(h.Number("G38"), 25);
}

// A daily report holds 46 days; a longer span is refused before anything
// is written, naming the limit.
TEST_F(SpreadsheetReportTest, DailySpanLongerThanTheTemplateIsRefused) {
  std::vector<ArchiveTime> dates;
  for (int d = 0; d < 47; ++d) dates.push_back(At(2016, 12, 1) + days{d});
  DayRows(dates);
  request_.kind = ReportKind::Daily;
  request_.selection = Rows(1, 47);
  const ReportOutcome refused = BuildSpreadsheetReport(state_, image_.image, request_);
  EXPECT_EQ(refused.failures, std::vector<std::string>{kReportTooManyDays});
  EXPECT_NE(std::string(kReportTooManyDays).find("46"), std::string::npos);
  EXPECT_FALSE(fs::exists(request_.outputPath));

  const auto r = Build(ReportKind::Daily, Rows(1, 46));
  EXPECT_EQ(r.Data("A60"), "15.01.2017");
  EXPECT_EQ(r.data.count("AR61"), 0u);
}

TEST_F(SpreadsheetReportTest, EnergyInGigajoules) {
  image_.U32(addr::TotalQ, 10).Float(addr::TotalQ + 4, 0);
  request_.parameters.energyUnit = 2;
  DayRows({At(2026, 12, 1)});
  const auto r = Build(ReportKind::Daily, Rows(1, 1));
  EXPECT_EQ(r.Number("E9"), 36);
  EXPECT_EQ(r.Data("V6"), "ГДж");
}

TEST_F(SpreadsheetReportTest, TemplateFollowsSchemeAndTab) {
  struct Case {
    unsigned scheme;
    ReportKind kind;
    const char* file;
  } cases[] = {
      {11, ReportKind::Daily, "KXB_rash_v_d.xlsx"}, {11, ReportKind::Hourly, "KXB_rash_v_h.xlsx"},
      {6, ReportKind::Daily, "KXA_rash_d.xlsx"},    {8, ReportKind::Hourly, "KXA_2_no_T3_h.xlsx"},
      {3, ReportKind::Daily, "KXA_2_no_T3_d.xlsx"}, {0, ReportKind::Hourly, "KXA_1_h.xlsx"},
      {7, ReportKind::Daily, "KXA_1_d.xlsx"},
  };
  for (const Case& c : cases) EXPECT_EQ(TemplateFileName(c.scheme, c.kind), c.file) << c.scheme;

  image_.U16(addr::SchemeCode, 11);
  DayRows({At(2026, 12, 1)});
  const auto r = Build(ReportKind::Daily, Rows(1, 1));
  EXPECT_EQ(fs::path(outcome_.templatePath).filename(), "KXB_rash_v_d.xlsx");
  EXPECT_NE(r.report.at("A1").find("водоразбором"), std::string::npos);
}

TEST_F(SpreadsheetReportTest, CommonCells) {
  image_.U16(addr::SchemeCode, 4)
      .U16(addr::Du1Size, 50)
      .U16(addr::Du2Size, 32)
      .Float(addr::G1MaxFlow, 0.1f)
      .Float(addr::G1UMin, 2.0f)
      .U8(addr::G2Mode, 2)
      .Float(addr::Ki2, 2.5f)
      .U32(addr::TotalM1, 100)
      .U32(addr::TotalM2, 7)
      .U32(addr::TimeOn, 5400);
  DayOfHours();
  const auto r = Build(ReportKind::Hourly, Rows(3, 3));
  EXPECT_EQ(r.Data("B1"), "Теплосчётчик ВРТ");
  EXPECT_EQ(r.Number("B2"), 4242);
  EXPECT_EQ(r.Data("B3"), "Схема 3");
  EXPECT_EQ(r.Number("F2"), 50);
  EXPECT_EQ(r.Number("F3"), 32);
  EXPECT_EQ(r.Data("H2"), "0.1");  // the single as shown, not 0.100000001490116
  EXPECT_NEAR(r.Number("G2"), 0.002, 1e-9);
  EXPECT_EQ(r.Number("I3"), 2.5);
  EXPECT_EQ(r.data.count("V3"), 0u);  // frequency input only
  EXPECT_EQ(r.Data("J6") + r.Data("K6") + r.Data("N6") + r.Data("O6") + r.Data("R6") + r.Data("S6"), "M1M2t1t2p1p2");
  EXPECT_EQ(r.Data("V6"), "ГКал");
  EXPECT_EQ(r.Data("A10"), "VUDEro 1.62");
  EXPECT_EQ(r.Data("B10"), "Абонент 7");
  EXPECT_EQ(r.Data("B11"), "ул. Заводская, 1");
  EXPECT_EQ(r.Data("E8"), "05.12.2026");
  EXPECT_EQ(r.Data("F8"), "10:07");
  EXPECT_EQ(r.Number("E10"), 7);  // scheme 4 swaps the masses in the hourly report
  EXPECT_EQ(r.Number("F10"), 100);
  EXPECT_EQ(r.Number("E11"), 1.5);
  EXPECT_EQ(r.kinds.at("B2"), "n");
  // Outside the rectangle the data sheet keeps what the template has.
  EXPECT_NE(r.Data("A82").find("A1:CC80"), std::string::npos);
}

TEST_F(SpreadsheetReportTest, TwoRunsOverTheSameSelectionGiveTheSameWorkbook) {
  DayRows({At(2026, 12, 1), At(2026, 12, 2), At(2026, 12, 4)});
  const auto first = Build(ReportKind::Daily, Rows(1, 3));
  request_.outputPath = (dir_ / "again.xlsx").string();
  const auto second = Build(ReportKind::Daily, Rows(3, 1));  // the same rows, selected upwards
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_GT(first.data.size(), 100u);
}

TEST_F(SpreadsheetReportTest, ReportSheetAndStructureProtectedWithTheDeploymentPassword) {
  const auto hash = HashReportPassword("Q", "0123456789abcdef", 1000);
  ASSERT_TRUE(hash);
  request_.password = workbook::PasswordHash{hash->hashValue, hash->saltValue, hash->spinCount};
  password_ = "Q";
  DayRows({At(2026, 12, 1)});
  const auto r = Build(ReportKind::Daily, Rows(1, 1));
  EXPECT_EQ(r.sheets, "Отчет,Данные");
  EXPECT_EQ(r.sheetProtection.at("Отчет"), "1\tmatch");
  EXPECT_EQ(r.sheetProtection.at("Данные"), "0\tnone");
  EXPECT_EQ(r.bookLine, "1\tmatch\t1");
}

TEST_F(SpreadsheetReportTest, WithoutPasswordTheSheetsAreStillProtected) {
  DayRows({At(2026, 12, 1)});
  const auto r = Build(ReportKind::Daily, Rows(1, 1));
  EXPECT_EQ(r.sheetProtection.at("Отчет"), "1\tnone");
  EXPECT_EQ(r.bookLine, "1\tnone\t1");
}

// LibreOffice Calc opens the report and computes the report sheet's
// formulas from the data sheet.
TEST_F(SpreadsheetReportTest, CalcComputesTheReportSheet) {
  if (std::string(VUDERO_SOFFICE).empty()) GTEST_SKIP() << "LibreOffice Calc is not installed (scripts/setup-deps)";
  DayRows({At(2026, 12, 1), At(2026, 12, 3)});
  Build(ReportKind::Daily, Rows(1, 2));
  const std::string csv = ComputedReportSheet();
  EXPECT_NE(csv.find("\"Абонент:\",\"Абонент 7\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"Отчетный период:\",\"01.12.2026 – 03.12.2026\""), std::string::npos);
  EXPECT_NE(csv.find("\"01.12\",10.000,"), std::string::npos);
  EXPECT_NE(csv.find("\"02.12\",\"\","), std::string::npos);  // the gap day
  EXPECT_NE(csv.find("\"03.12\",20.000,"), std::string::npos);
  EXPECT_NE(csv.find("\"Итого\",30.000,"), std::string::npos);
  EXPECT_EQ(csv.find("Err:"), std::string::npos);
  EXPECT_EQ(csv.find("#"), std::string::npos);
}

// No-value markers stay raw on the data sheet, where importers read them,
// and a value that is no number is "---" there as in the tables; the report
// sheet shows both as "---" and leaves them out of its sums and averages.
TEST_F(SpreadsheetReportTest, NoValueMarkersAndNonNumbersStayOutOfSumsAndAverages) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  image_.U16(addr::SchemeCode, 6).U32(addr::TotalQ, 5).Float(addr::TotalQ + 4, nan);
  DayRows({At(2026, 12, 1), At(2026, 12, 2), At(2026, 12, 3), At(2026, 12, 3)});
  struct Day {
    double q, m1, m2, t1, p2;
  };
  const double noNumber = std::numeric_limits<double>::quiet_NaN();
  const Day values[] = {{10, 5, 4, 70, 0.5}, {noNumber, noNumber, 3, -0.01, 65.535}, {30, 7, 5, 60, 0.4}};
  for (int i = 0; i < 3; ++i) {
    ArchiveRow& v = state_.archives.day.rowValues[i + 1];
    v[row_value::PeriodQ] = values[i].q;
    v[row_value::PeriodM1] = values[i].m1;
    v[row_value::PeriodM2] = values[i].m2;
    v[row_value::T1] = values[i].t1;
    v[row_value::T2] = 50;
    v[row_value::P1] = 0.6;
    v[row_value::P2] = values[i].p2;
  }
  const auto r = Build(ReportKind::Daily, Rows(1, 3));
  EXPECT_EQ(r.Data("E9"), "---");
  EXPECT_EQ(r.Data("G16"), "---");
  EXPECT_EQ(r.Number("S16"), -0.01);
  EXPECT_EQ(r.Number("AB16"), 65.535);
  EXPECT_EQ(r.Number("B12"), 1);  // the second record of 03.12

  if (std::string(VUDERO_SOFFICE).empty()) GTEST_SKIP() << "LibreOffice Calc is not installed (scripts/setup-deps)";
  const std::string csv = ComputedReportSheet();
  // Columns: day, Q, M1, M2, M1-M2, t1, t2, p1, p2, hours, working hours.
  EXPECT_NE(csv.find("\"01.12\",10.000,5.000,4.000,1.000,70.00,50.00,0.600,0.500,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"02.12\",\"---\",\"---\",3.000,\"---\",\"---\",50.00,0.600,\"---\","), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"Итого\",40.000,12.000,12.000,3.000,65.000,50.000,0.600,0.450,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("Записей, не вошедших в отчет: 1"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("Err:"), std::string::npos);
  EXPECT_EQ(csv.find("#"), std::string::npos);
}

// Printed, each report is its one page: the data sheet stays out, and a
// subscriber or address left out prints as nothing.
TEST_F(SpreadsheetReportTest, PrintedReportIsTheReportPageAlone) {
  if (std::string(VUDERO_SOFFICE).empty()) GTEST_SKIP() << "LibreOffice Calc is not installed (scripts/setup-deps)";
  request_.parameters.abonent.clear();
  request_.parameters.address.clear();
  DayOfHours();
  request_.outputPath = (dir_ / "hourly.xlsx").string();
  Build(ReportKind::Hourly, Rows(3, 26));
  std::vector<ArchiveTime> days;
  for (int day = 0; day < 46; ++day) days.push_back(At(2026, 10, 1) + std::chrono::days{day});
  DayRows(days);
  request_.outputPath = (dir_ / "daily.xlsx").string();
  Build(ReportKind::Daily, Rows(1, 46));
  ConvertWithCalc("pdf", {(dir_ / "hourly.xlsx").string(), (dir_ / "daily.xlsx").string()});

  for (const char* name : {"hourly", "daily"}) {
    SCOPED_TRACE(name);
    const std::string pdf = (dir_ / (std::string(name) + ".pdf")).string();
    EXPECT_EQ(testing::PdfPageCount(pdf), 1);
    const std::string text = testing::PdfText(pdf);
    EXPECT_NE(text.find("Прибор:"), std::string::npos) << text;
    EXPECT_EQ(text.find("A1:CC80"), std::string::npos) << "the data sheet's note is printed";
    EXPECT_TRUE(std::regex_search(text, std::regex("Абонент:[ ]*\\n"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("Адрес установки:[ ]*\\n"))) << text;
  }
}

TEST_F(SpreadsheetReportTest, FailuresAreCaptionTexts) {
  DayRows({At(2026, 12, 1)});
  request_.kind = ReportKind::Daily;
  auto run = [&] { return BuildSpreadsheetReport(state_, image_.image, request_); };

  request_.kind.reset();
  EXPECT_EQ(run().failures, std::vector<std::string>{kReportCannotOpenTemplate});
  request_.kind = ReportKind::Daily;

  const std::string templates = request_.templateDir;
  request_.templateDir = (dir_ / "none/").string();
  const ReportOutcome noTemplate = run();
  EXPECT_EQ(noTemplate.failures, std::vector<std::string>{kReportCannotOpenTemplate});
  EXPECT_TRUE(noTemplate.detail.starts_with("cannot open template " + request_.templateDir + "KXA_2_no_T3_d.xlsx: "))
      << noTemplate.detail;

  // A template of one sheet.
  fs::create_directories(dir_ / "one");
  std::string why;
  auto package = workbook::XlsxPackage::Open(templates + "KXA_2_no_T3_d.xlsx", &why);
  ASSERT_TRUE(package) << why;
  std::string book = *package->Read("xl/workbook.xml");
  book.erase(book.find("<sheet name=\"Данные\""), book.find("</sheets>") - book.find("<sheet name=\"Данные\""));
  package->Replace("xl/workbook.xml", book);
  ASSERT_TRUE(package->SaveAs((dir_ / "one/KXA_2_no_T3_d.xlsx").string(), &why)) << why;
  request_.templateDir = (dir_ / "one/").string();
  EXPECT_EQ(run().failures, std::vector<std::string>{kReportNoSecondSheet});
  request_.templateDir = templates;

  // An hourly report whose first row has no date.
  request_.kind = ReportKind::Hourly;
  state_.archives.hour.rowTexts.Reset(3, 4);
  EXPECT_EQ(run().failures, std::vector<std::string>{kReportCannotFill});
  EXPECT_FALSE(fs::exists(request_.outputPath));

  request_.kind = ReportKind::Daily;
  request_.outputPath = (dir_ / "missing" / "r.xlsx").string();
  const ReportOutcome unsaved = run();
  EXPECT_EQ(unsaved.failures, std::vector<std::string>{kReportCannotPrepare});
  EXPECT_FALSE(unsaved.saved);
  EXPECT_EQ(unsaved.detail, "cannot write " + request_.outputPath + ": No such file or directory");

  request_.outputPath = templates + "KXA_2_no_T3_d.xlsx";
  const auto before = testing::ReadFileBytes(request_.outputPath);
  const ReportOutcome overTemplate = run();
  EXPECT_EQ(overTemplate.failures, std::vector<std::string>{kReportCannotPrepare});
  EXPECT_EQ(overTemplate.detail, "cannot write " + request_.outputPath + ": is the template itself");
  EXPECT_TRUE(testing::ReadFileBytes(request_.outputPath) == before) << "the template was changed";
}

// A damaged template whose directory claims gigabytes for a part is refused
// before anything is allocated for what it only claims.
TEST_F(SpreadsheetReportTest, ATemplateClaimingHugePartsIsRefused) {
  DayRows({At(2026, 12, 1)});
  const std::string name = "KXA_2_no_T3_d.xlsx";
  const std::string good = testing::ReadFileBytes(request_.templateDir + name);
  const std::pair<const char*, std::string> cases[] = {
      {"4 GB for the data sheet", testing::ClaimSize(good, "xl/worksheets/sheet2.xml", 4278190376u)},
      {"2^62 bytes through zip64", testing::ClaimZip64Size(good, "xl/worksheets/sheet2.xml", 1ULL << 62)},
      {"4 GB for the workbook part", testing::ClaimSize(good, "xl/workbook.xml", 0xFFFFFFF0u)},
  };
  fs::create_directories(dir_ / "bad");
  request_.templateDir = (dir_ / "bad/").string();
  request_.kind = ReportKind::Daily;
  request_.selection = Rows(1, 1);
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    std::ofstream(dir_ / "bad" / name, std::ios::binary | std::ios::trunc) << bytes;
    const ReportOutcome outcome = BuildSpreadsheetReport(state_, image_.image, request_);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{kReportCannotOpenTemplate});
    EXPECT_NE(outcome.detail.find(" claims "), std::string::npos) << outcome.detail;
    EXPECT_FALSE(fs::exists(request_.outputPath));
  }
}

// Control characters and bytes that are not UTF-8 in the subscriber's texts
// would make the data sheet ill-formed; the workbook must still open.
TEST_F(SpreadsheetReportTest, SubscriberTextsXmlCannotHoldStillGiveAWorkbookThatOpens) {
  DayRows({At(2026, 12, 1)});
  request_.parameters.abonent = "ООО\x01\x02 Ромашка\x0b";
  request_.parameters.address = "ул.\xff Заводская, 1\xd0";
  const auto r = Build(ReportKind::Daily, Rows(1, 1));
  EXPECT_EQ(r.Data("B10"), "ООО Ромашка");
  EXPECT_EQ(r.Data("B11"), "ул.\uFFFD Заводская, 1\uFFFD");
}

// A report written over an earlier one on a full disk: the earlier report
// stays whole and nothing of the new one is left beside it.
TEST_F(SpreadsheetReportTest, AFullDiskKeepsThePreviousReport) {
  DayRows({At(2026, 12, 1)});
  Build(ReportKind::Daily, Rows(1, 1));
  const std::string previous = testing::ReadFileBytes(request_.outputPath);
  request_.parameters.abonent = "Абонент 8";
  ReportOutcome outcome;
  {
    testing::FileSizeLimit diskFull(previous.size() / 2);
    outcome = BuildSpreadsheetReport(state_, image_.image, request_);
  }
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.failures, std::vector<std::string>{kReportCannotPrepare});
  EXPECT_EQ(outcome.detail, "cannot write " + request_.outputPath + ": File too large");
  EXPECT_TRUE(testing::ReadFileBytes(request_.outputPath) == previous) << "the previous report was changed";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(ReportFiles, NamedBySerialKindAndPeriodAndNeverOverwritten) {
  EXPECT_EQ(ReportFileName(4242, ReportKind::Hourly, "01.12.2026", "02.12.2026"), "report_4242_hourly_2026-12-01.xlsx");
  EXPECT_EQ(ReportFileName(4242, ReportKind::Daily, "01.12.2026", "31.12.2026"),
            "report_4242_daily_2026-12-01_2026-12-31.xlsx");
  EXPECT_EQ(ReportFileName(7, ReportKind::Daily, "01.12.2026", "01.12.2026"), "report_7_daily_2026-12-01.xlsx");
  EXPECT_EQ(ReportFileName(7, ReportKind::Daily, "", "../x"), "report_7_daily.xlsx");

  const fs::path dir = testing::ScratchDir("vudero-names-");
  EXPECT_EQ(UnusedPath(dir.string(), "r.xlsx"), (dir / "r.xlsx").string());
  std::ofstream(dir / "r.xlsx") << "x";
  std::ofstream(dir / "r (2).xlsx") << "x";
  EXPECT_EQ(UnusedPath(dir.string(), "r.xlsx"), (dir / "r (3).xlsx").string());
}

}  // namespace
}  // namespace vudero
