// SPDX-License-Identifier: Apache-2.0
#include "image_outputs/report_output.h"

#include <ctime>
#include <iostream>
#include <optional>

#include "reports/report_dates.h"
#include "reports/spreadsheet_report.h"
#include "settings/access.h"
#include "settings/data_location.h"
#include "version/program_version.h"
#include "workflow/data_module.h"

namespace vudero {
namespace {

using std::chrono::days;

// Whether the table holds a record from `from` to `to` (by the date
// column), and the latest such day.
std::optional<ArchiveTime> LatestDayBetween(const TextTable& texts, int dateColumn, ArchiveTime from, ArchiveTime to) {
  std::optional<ArchiveTime> latest;
  for (int row = 1; row < texts.RowCount(); ++row) {
    const auto date = ParseReportDate(texts.Cell(row, dateColumn));
    if (date && *date >= from && *date <= to && (!latest || *date > *latest)) latest = date;
  }
  return latest;
}

ArchiveTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return MakeArchiveTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec)
      .value_or(ArchiveTime{});
}

}  // namespace

std::string WriteDisplayedReport(const DisplayedImages& shown, const ReportOrder& order, const std::string& source,
                                 const std::string& program) {
  const ReportKind kind = order.daily ? ReportKind::Daily : ReportKind::Hourly;
  const ArchiveRecordTable& table = order.daily ? shown.state.archives.day : shown.state.archives.hour;
  // The days asked for, wherever the archive ring holds them; days without
  // a record are gaps. Without `to` the daily report runs to the last day
  // held, within the days a report has rows for.
  const ArchiveTime from = *ParseReportDate(order.from);
  const ArchiveTime to = order.daily ? ParseReportDate(order.to).value_or(from + days{kDailyReportDays - 1}) : from;
  const auto latest = LatestDayBetween(table.rowTexts, order.daily ? int{DayDate} : int{HourStartDate}, from, to);
  if (!latest)
    return source + ": " + (order.daily ? "daily" : "hourly") + " report from " + order.from +
           ": no records in that span";
  ReportSelection span;
  span.firstDay = from;
  span.lastDay = order.to.empty() ? *latest : to;

  const std::string programDir = ExecutableDirectory();
  ReportRequest request;
  request.kind = kind;
  request.selection = span;
  request.parameters = {order.abonent, order.site, order.unit, std::string("VUDEro ") + kProgramVersion, LocalNow()};
  request.templateDir = DataDirectory(programDir) + kTemplateFolder + "/";
  request.outputPath = order.out;
  const AccessConfig access = AccessConfig::Load(programDir);
  if (access.FileState() == AccessFileState::Unreadable)
    std::cerr << program << ": the access file " << access.FilePath() << " cannot be read (" << access.ReadError()
              << "); the report is protected without the deployment's report password\n";
  if (const auto& hash = access.ReportPassword())
    request.password = workbook::PasswordHash{hash->hashValue, hash->saltValue, hash->spinCount};

  const ReportOutcome outcome = BuildSpreadsheetReport(shown.state, shown.images->configImage, request);
  if (!outcome.saved) return outcome.detail;
  return {};
}

}  // namespace vudero
