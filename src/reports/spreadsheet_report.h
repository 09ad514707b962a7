// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spreadsheet report built from its template workbook: the template
// chosen by report kind and scheme, the report sheet and the workbook
// structure protected, the data sheet's A1:CC80 filled, recalculation on
// open asked for, and the result saved as a new file. Failures come as the
// window's caption texts, in the order they happened.

#include <optional>
#include <string>
#include <vector>

#include "reports/report_sheet.h"
#include "workbook/protection.h"

namespace vudero {

inline constexpr char kReportCannotStart[] = "Невозможно подключиться к Excel";
inline constexpr char kReportCannotPrepare[] = "Невозможно произвести предварительные действия с шаблоном";
inline constexpr char kReportCannotOpenTemplate[] = "Невозможно открыть шаблон";
inline constexpr char kReportCannotProtect[] = "Невозможно защитить страницу";
inline constexpr char kReportNoSecondSheet[] = "Невозможно получить 2 страницу";
inline constexpr char kReportCannotReadSecondSheet[] = "Невозможно подключиться к 2 странице";
inline constexpr char kReportCannotFill[] = "Невозможно задать параметры страницы";
inline constexpr char kReportTooManyDays[] = "Суточный отчет вмещает не более 46 суток";
static_assert(kDailyReportDays == 46);

struct ReportRequest {
  std::optional<ReportKind> kind;  // nothing: neither archive tab is active
  ReportSelection selection;
  ReportParameters parameters;
  std::string templateDir;                         // the folder of the templates, ending in "/"
  std::string outputPath;                          // the new workbook; never the template
  std::optional<workbook::PasswordHash> password;  // none: protected without a password
};

struct ReportOutcome {
  bool saved = false;
  std::vector<std::string> failures;  // caption texts; a protection failure does not stop the report
  std::string detail;                 // what went wrong, for a log or the command line ("cannot write REPORT: reason")
  std::string templatePath;
  int unplaced = 0;  // records whose period's row another record had taken
};

ReportOutcome BuildSpreadsheetReport(const DisplayState& state, const ConfigImageBytes& image,
                                     const ReportRequest& request);

}  // namespace vudero
