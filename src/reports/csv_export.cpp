#include "reports/csv_export.h"

#include <algorithm>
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
        AppendField(out, cells.Cell(row, columns[i]));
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
