#include "reports/csv_export.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "files/whole_file.h"

namespace vudero {
namespace {

// A field is quoted only when it holds a separator, a quote or a line end;
// quotes inside are doubled.
void AppendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The columns to write: the record tables' shown columns (all of them while
// the hourly table holds the rows of cyclic reading, as the window shows
// it); of the event table the captioned ones (the last two never hold anything).
std::vector<int> ExportedColumns(const DisplayState& state, ArchiveTableKind kind) {
  const ArchiveTables& tables = state.archives;
  std::vector<int> columns;
  if (kind == ArchiveTableKind::Events) {
    for (int col = 0; col < static_cast<int>(kEventHeaders.size()); ++col) columns.push_back(col);
    return columns;
  }
  const ArchiveRecordTable& table = kind == ArchiveTableKind::Hourly  ? tables.hour
                                    : kind == ArchiveTableKind::Daily ? tables.day
                                                                      : tables.month;
  // A table no pass has filled has no choice of columns yet: all of them.
  const bool filled = table.cells.RowCount() > 0;
  const bool allShown = !filled || (kind == ArchiveTableKind::Hourly && state.hourTableHoldsHistory);
  for (int col = 0; col < kRecordColumns; ++col)
    if (allShown || table.columnVisible[static_cast<std::size_t>(col)]) columns.push_back(col);
  return columns;
}

const TextTable& Cells(const ArchiveTables& tables, ArchiveTableKind kind) {
  switch (kind) {
    case ArchiveTableKind::Hourly: return tables.hour.cells;
    case ArchiveTableKind::Daily: return tables.day.cells;
    case ArchiveTableKind::Monthly: return tables.month.cells;
    case ArchiveTableKind::Events: break;
  }
  return tables.events;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The forms a date and time column shows, each digit run written N: the
// tables' "d.M.yyyy H:mm:ss", the hourly table's "dd.MM.yyyy H:mm",
// a date alone (a monthly stamp's "dd.MM.yy" among them), and while
// cycling the clock's "HH:MM:SS DD/MM/YYYY".
enum StampField : int { kDay, kMonth, kYear, kHour, kMinute, kSecond, kStampFields };
struct ShownForm {
  std::string_view pattern;
  std::array<StampField, kStampFields> fields;  // the digit runs in order
  bool withTime;
};
constexpr ShownForm kShownForms[] = {
    {"N.N.N N:N:N", {kDay, kMonth, kYear, kHour, kMinute, kSecond}, true},
    {"N.N.N N:N", {kDay, kMonth, kYear, kHour, kMinute}, true},
    {"N.N.N", {kDay, kMonth, kYear}, false},
    {"N:N:N N/N/N", {kHour, kMinute, kSecond, kDay, kMonth, kYear}, true},
};

// A date and time column's text in the one form of the CSV: "DD.MM.YYYY",
// or "DD.MM.YYYY HH:MM:SS" where the table shows a time. What is none of
// the shown forms ("---", a stamp with digits A..F) stays as it is.
std::string CsvDateTime(std::string_view text) {
  std::string pattern;
  std::vector<int> runs;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      pattern += text[i++];
      continue;
    }
    int value = 0, digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) value = value * 10 + (text[i] - '0');
    if (digits > 4) return std::string(text);
    pattern += 'N';
    runs.push_back(value);
  }
  const auto form = std::find_if(std::begin(kShownForms), std::end(kShownForms),
                                 [&](const ShownForm& f) { return f.pattern == pattern; });
  if (form == std::end(kShownForms)) return std::string(text);
  std::array<int, kStampFields> at{};
  for (std::size_t i = 0; i < runs.size(); ++i) at[form->fields[i]] = runs[i];
  if (at[kYear] < 100) at[kYear] += 2000;  // a monthly stamp's year within the century
  if (at[kDay] < 1 || at[kDay] > 31 || at[kMonth] < 1 || at[kMonth] > 12 || at[kHour] > 23 || at[kMinute] > 59 ||
      at[kSecond] > 59)
    return std::string(text);
  char out[64];  // room for any int, though the checks above keep them short
  std::snprintf(out, sizeof out, "%02d.%02d.%04d", at[kDay], at[kMonth], at[kYear]);
  std::string result(out);
  if (form->withTime) {
    std::snprintf(out, sizeof out, " %02d:%02d:%02d", at[kHour], at[kMinute], at[kSecond]);
    result += out;
  }
  return result;
}

// Cells go out without the spaces the table pads them with.
std::string CsvCell(std::string_view shown, bool dateColumn) {
  const std::string_view text = Trimmed(shown);
  return dateColumn ? CsvDateTime(text) : std::string(text);
}

bool RowIsEmpty(const TextTable& cells, int row) {
  for (int col = 0; col < cells.ColumnCount(); ++col)
    if (!cells.Cell(row, col).empty()) return false;
  return true;
}

}  // namespace

std::optional<ArchiveTableKind> ArchiveTableKindByName(std::string_view name) {
  if (name == "hourly") return ArchiveTableKind::Hourly;
  if (name == "daily") return ArchiveTableKind::Daily;
  if (name == "monthly") return ArchiveTableKind::Monthly;
  if (name == "events") return ArchiveTableKind::Events;
  return std::nullopt;
}

std::string ArchiveTableCsv(const DisplayState& state, ArchiveTableKind kind) {
  const TextTable& cells = Cells(state.archives, kind);
  const std::vector<int> columns = ExportedColumns(state, kind);
  std::string out;
  // Row 0 holds the captions; a table never filled still gets them.
  for (int row = 0; row < std::max(cells.RowCount(), 1); ++row) {
    // Rows past the records (the event table's closing row) stay out.
    if (row > 0 && RowIsEmpty(cells, row)) continue;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += ',';
      if (row == 0 && cells.RowCount() == 0) {
        AppendField(out, kind == ArchiveTableKind::Events ? kEventHeaders[i] : kRecordHeaders[static_cast<std::size_t>(columns[i])]);
      } else {
        const bool dateColumn = row > 0 && columns[i] == record_col::Time;  // event_col::Time is the same column
        AppendField(out, CsvCell(cells.Cell(row, columns[i]), dateColumn));
      }
    }
    out += "\r\n";
  }
  return out;
}

std::string WriteArchiveTableCsv(const DisplayState& state, ArchiveTableKind kind, const std::string& path) {
  return WriteWholeFile(path, ArchiveTableCsv(state, kind));
}

}  // namespace vudero
