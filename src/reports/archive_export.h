// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the archive exports (CSV and JSON Lines) take of a table as the
// display pass left it: the table by kind, the columns the window shows,
// which rows hold a record, and a cell without the table's padding.

#include <optional>
#include <string_view>
#include <vector>

#include "display/display_state.h"

namespace vudero {

enum class ArchiveTableKind { Hourly, Daily, Monthly, Events };

// "hourly", "daily", "monthly", "events" -> the kind; anything else -> none.
std::optional<ArchiveTableKind> ArchiveTableKindByName(std::string_view name);

const TextTable& ArchiveCells(const ArchiveTables& tables, ArchiveTableKind kind);

// The columns to write: the record tables' shown columns (all of them while
// the hourly table holds the rows of cyclic reading, as the window shows
// it); of the event table the captioned ones (the last two never hold anything).
std::vector<int> ExportedColumns(const DisplayState& state, ArchiveTableKind kind);

// Rows past the records (the event table's closing row) are empty.
bool RowIsEmpty(const TextTable& cells, int row);

// A cell without the spaces the table pads it with.
std::string_view TrimmedCell(std::string_view text);

}  // namespace vudero
