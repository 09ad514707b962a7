// SPDX-License-Identifier: Apache-2.0
#include "reports/csv_export.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/whole_file.h"
#include "reports/shown_stamp.h"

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

// A date and time column's text in the one form of the CSV: "DD.MM.YYYY",
// or "DD.MM.YYYY HH:MM:SS" where the table shows a time. What is none of
// the shown forms ("---", a stamp with digits A..F) stays as it is.
std::string CsvDateTime(std::string_view text) {
  const std::optional<ShownStamp> at = ParseShownStamp(text);
  if (!at) return std::string(text);
  char out[64];  // room for any int, though the parse keeps them short
  std::snprintf(out, sizeof out, "%02d.%02d.%04d", at->day, at->month, at->year);
  std::string result(out);
  if (at->withTime) {
    std::snprintf(out, sizeof out, " %02d:%02d:%02d", at->hour, at->minute, at->second);
    result += out;
  }
  return result;
}

// Cells go out without the spaces the table pads them with.
std::string CsvCell(std::string_view shown, bool dateColumn) {
  const std::string_view text = TrimmedCell(shown);
  return dateColumn ? CsvDateTime(text) : std::string(text);
}

}  // namespace

std::string ArchiveTableCsv(const DisplayState& state, ArchiveTableKind kind) {
  const TextTable& cells = ArchiveCells(state.archives, kind);
  const std::vector<int> columns = ExportedColumns(state, kind);
  std::string out;
  // Row 0 holds the captions; a table never filled still gets them.
  for (int row = 0; row < std::max(cells.RowCount(), 1); ++row) {
    // Rows past the records (the event table's closing row) stay out.
    if (row > 0 && RowIsEmpty(cells, row)) continue;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += ',';
      if (row == 0 && cells.RowCount() == 0) {
        AppendField(out, kind == ArchiveTableKind::Events ? kEventHeaders[i]
                                                          : kRecordHeaders[static_cast<std::size_t>(columns[i])]);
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
