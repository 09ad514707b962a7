// SPDX-License-Identifier: Apache-2.0
#include "reports/archive_export.h"

namespace vudero {

// The match is exact and case-sensitive, so "Hourly" gives none.
std::optional<ArchiveTableKind> ArchiveTableKindByName(std::string_view name) {
  if (name == "hourly") return ArchiveTableKind::Hourly;
  if (name == "daily") return ArchiveTableKind::Daily;
  if (name == "monthly") return ArchiveTableKind::Monthly;
  if (name == "events") return ArchiveTableKind::Events;
  return std::nullopt;
}

// Events breaks out to the final return, which also serves any value outside the enum.
const TextTable& ArchiveCells(const ArchiveTables& tables, ArchiveTableKind kind) {
  switch (kind) {
    case ArchiveTableKind::Hourly:
      return tables.hour.cells;
    case ArchiveTableKind::Daily:
      return tables.day.cells;
    case ArchiveTableKind::Monthly:
      return tables.month.cells;
    case ArchiveTableKind::Events:
      break;
  }
  return tables.events;
}

std::vector<int> ExportedColumns(const DisplayState& state, ArchiveTableKind kind) {
  const ArchiveTables& tables = state.archives;
  std::vector<int> columns;
  // The event table always exports columns 0 to kEventHeaders.size()-1, whatever their visibility.
  if (kind == ArchiveTableKind::Events) {
    for (int col = 0; col < static_cast<int>(kEventHeaders.size()); ++col) columns.push_back(col);
    return columns;
  }
  const ArchiveRecordTable& table = kind == ArchiveTableKind::Hourly  ? tables.hour
                                    : kind == ArchiveTableKind::Daily ? tables.day
                                                                      : tables.month;
  // A table no pass has filled has no choice of columns yet: all of them.
  const bool filled = table.cells.RowCount() > 0;
  // For example, a filled daily table with columns 0, 1 and 5 visible exports only those three. An
  // empty table, or the hourly one while hourTableHoldsHistory is set, exports all kRecordColumns.
  const bool allShown = !filled || (kind == ArchiveTableKind::Hourly && state.hourTableHoldsHistory);
  for (int col = 0; col < kRecordColumns; ++col)
    if (allShown || table.columnVisible[static_cast<std::size_t>(col)]) columns.push_back(col);
  return columns;
}

// A row is empty only when every cell is the empty string; a cell holding only spaces makes it
// non-empty.
bool RowIsEmpty(const TextTable& cells, int row) {
  for (int col = 0; col < cells.ColumnCount(); ++col)
    if (!cells.Cell(row, col).empty()) return false;
  return true;
}

std::string_view TrimmedCell(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Only spaces are trimmed, so "  12.5 " gives "12.5" and a text of only spaces gives an empty
  // view. The result points into text and is valid only while text's storage lives.
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

}  // namespace vudero
