// SPDX-License-Identifier: Apache-2.0
#include "reports/spreadsheet_report.h"

#include "workbook/sheet_cells.h"
#include "workbook/xlsx_package.h"

namespace vudero {
namespace {

// Indices into the SheetParts list: the first sheet is the report sheet, the second is the data
// sheet that the block is written to.
constexpr std::size_t kReportSheet = 0;
constexpr std::size_t kDataSheet = 1;

struct Run {
  ReportOutcome outcome;
  // Each stop appends its caption and replaces the detail, so an earlier failure that did not stop
  // the build keeps its caption but loses its detail text.
  ReportOutcome Stop(const char* caption, std::string detail) {
    outcome.failures.push_back(caption);
    outcome.detail = std::move(detail);
    return outcome;
  }
};

// Protects the report sheet and the workbook structure; false when either
// part cannot be read or is not what it should be.
bool Protect(workbook::XlsxPackage& package, const std::vector<std::string>& sheets,
             const std::optional<workbook::PasswordHash>& password) {
  const std::string book = package.WorkbookPart();
  pugi::xml_document workbookXml, reportXml;
  // Both parts are read before either is changed, and every failure returns before ReplaceXml, so
  // the package is left as it was.
  if (sheets.empty() || !package.ReadXml(sheets[kReportSheet], reportXml) || !package.ReadXml(book, workbookXml))
    return false;
  if (!workbook::ProtectSheet(reportXml, password) || !workbook::ProtectStructure(workbookXml, password)) return false;
  package.ReplaceXml(sheets[kReportSheet], reportXml);
  package.ReplaceXml(book, workbookXml);
  return true;
}

// The reason alone, without the file name the package puts before it.
std::string Reason(const std::string& why, const std::string& path) {
  const std::string named = path + ": ";
  // "T.xlsx: bad archive" with path "T.xlsx" gives "bad archive"; a message without that prefix is
  // returned whole.
  return why.starts_with(named) ? why.substr(named.size()) : why;
}

}  // namespace

ReportOutcome BuildSpreadsheetReport(const DisplayState& state, const ConfigImageBytes& image,
                                     const ReportRequest& request) {
  Run run;
  // Without a kind there is no table to report on, and the caption is the one used for a template
  // that cannot be opened.
  if (!request.kind) return run.Stop(kReportCannotOpenTemplate, "neither the hourly nor the daily archive is shown");
  if (*request.kind == ReportKind::Daily) {
    // Refused whole rather than cut short under a header naming every day.
    const int days = DailyReportDays(state.archives.day, request.selection, request.parameters.startupDate);
    if (days > kDailyReportDays)
      return run.Stop(kReportTooManyDays, "the span has " + std::to_string(days) +
                                              " days; a daily report holds at most " +
                                              std::to_string(kDailyReportDays));
  }
  const ConfigBlock config = DecodeConfig(image);
  run.outcome.templatePath = request.templateDir + TemplateFileName(config.schemeCode, *request.kind);
  std::string why;
  auto package = workbook::XlsxPackage::Open(run.outcome.templatePath, &why);
  const std::string cannotOpen = "cannot open template " + run.outcome.templatePath + ": ";
  if (!package) return run.Stop(kReportCannotOpenTemplate, cannotOpen + Reason(why, run.outcome.templatePath));
  const std::vector<std::string> sheets = package->SheetParts();
  if (package->WorkbookPart().empty()) return run.Stop(kReportCannotOpenTemplate, cannotOpen + "not a workbook");

  // A protection failure is recorded but does not stop the build; the report is still filled and
  // saved.
  if (!Protect(*package, sheets, request.password)) {
    run.outcome.failures.push_back(kReportCannotProtect);
    run.outcome.detail = "the report sheet or the workbook part could not be protected";
  }

  // Checked after Protect, which already fails on a template with no sheets.
  if (sheets.size() <= kDataSheet || sheets[kDataSheet].empty())
    return run.Stop(kReportNoSecondSheet, "template " + run.outcome.templatePath + " has no second sheet");
  const std::string dataSheet = "template " + run.outcome.templatePath + ": its data sheet " + sheets[kDataSheet];
  pugi::xml_document data;
  if (!package->ReadXml(sheets[kDataSheet], data))
    return run.Stop(kReportCannotReadSecondSheet, dataSheet + " is not readable");

  workbook::CellBlock block(kReportRows, kReportColumns);
  const ReportFill fill = FillReportBlock(*request.kind, state, image, request.selection, request.parameters, block);
  if (!fill.filled) return run.Stop(kReportCannotFill, "the first selected hour has no readable date");
  run.outcome.unplaced = fill.unplaced;
  // The block is filled in memory first; the data sheet part is replaced only after WriteBlock
  // succeeds.
  if (!workbook::WriteBlock(data, block)) return run.Stop(kReportCannotFill, dataSheet + " is not a worksheet");
  package->ReplaceXml(sheets[kDataSheet], data);

  pugi::xml_document workbookXml;
  const std::string book = package->WorkbookPart();
  // If the workbook part cannot be read or recalculation cannot be set, this is ignored and the
  // report is saved without it.
  if (package->ReadXml(book, workbookXml) && workbook::RecalculateOnOpen(workbookXml))
    package->ReplaceXml(book, workbookXml);

  // Only the output path is written; `saved` turns true only after SaveAs succeeds.
  if (!package->SaveAs(request.outputPath, &why))
    return run.Stop(kReportCannotPrepare,
                    "cannot write " + request.outputPath + ": " + Reason(why, request.outputPath));
  run.outcome.saved = true;
  return run.outcome;
}

}  // namespace vudero
