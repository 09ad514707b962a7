#include "cli/report_command.h"

#include <ctime>
#include <optional>

#include "cli/data_file_pass.h"
#include "reports/report_dates.h"
#include "reports/spreadsheet_report.h"
#include "settings/access.h"
#include "settings/data_location.h"
#include "version/program_version.h"
#include "workflow/data_module.h"

namespace vudero {
namespace {

// The rows of the earliest and the latest moment from `from` to `to` (by
// date, and by time where the table has one); the window's selection is one
// run of rows, so a span across the ring's wrap is refused.
std::optional<ReportSelection> RowsBetween(const TextTable& texts, int dateColumn, int timeColumn, ArchiveTime from,
                                           std::optional<ArchiveTime> to, std::string& why) {
  std::optional<ReportSelection> rows;
  ArchiveTime earliest{}, latest{};
  for (int row = 1; row < texts.RowCount(); ++row) {
    const auto date = ParseReportDate(texts.Cell(row, dateColumn));
    if (!date || *date < from || (to && *date > *to)) continue;
    std::string stamp(texts.Cell(row, dateColumn));
    if (timeColumn >= 0) stamp.append(" ").append(texts.Cell(row, timeColumn));
    const ArchiveTime t = ParseReportDate(stamp).value_or(*date);
    if (!rows) {
      rows = ReportSelection{row, row};
      earliest = latest = t;
    }
    if (t < earliest) earliest = t, rows->first = row;
    if (t > latest) latest = t, rows->last = row;
  }
  if (!rows) why = "no records in that span";
  if (rows && rows->first > rows->last) {
    why = "the span runs across the wrap of the archive ring; ask for fewer days";
    rows.reset();
  }
  return rows;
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

std::string RunReport(const ReportOptions& options) {
  DisplayedFile shown;
  if (std::string failure = DisplayDataFile(options.file, options.system, options.unit, shown); !failure.empty())
    return failure;

  const ReportKind kind = options.daily ? ReportKind::Daily : ReportKind::Hourly;
  const ArchiveRecordTable& table = options.daily ? shown.state.archives.day : shown.state.archives.hour;
  const ArchiveTime from = *ParseReportDate(options.from);
  std::optional<ArchiveTime> to = options.daily ? ParseReportDate(options.to) : from;
  std::string why;
  const auto rows = options.daily ? RowsBetween(table.rowTexts, DayDate, -1, from, to, why)
                                  : RowsBetween(table.rowTexts, HourStartDate, HourStartTime, from, to, why);
  if (!rows) return options.file + ": " + (options.daily ? "daily" : "hourly") + " report from " + options.from + ": " + why;

  const std::string programDir = ExecutableDirectory();
  ReportRequest request;
  request.kind = kind;
  request.selection = *rows;
  request.parameters = {options.abonent, options.address, options.unit,
                        std::string("VUDEro ") + kProgramVersion, LocalNow()};
  request.templateDir = DataDirectory(programDir) + kTemplateFolder + "/";
  request.outputPath = options.out;
  const AccessConfig access = AccessConfig::Load(programDir);
  if (const auto& hash = access.ReportPassword())
    request.password = workbook::PasswordHash{hash->hashValue, hash->saltValue, hash->spinCount};

  const ReportOutcome outcome = BuildSpreadsheetReport(shown.state, shown.images->ConfigImage, request);
  if (!outcome.saved) return outcome.detail;
  return {};
}

}  // namespace vudero
