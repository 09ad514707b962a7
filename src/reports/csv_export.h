#pragma once
// CSV export of one archive table, for spreadsheets and scripts: UTF-8
// without a byte-order mark, comma separated, CR LF line ends, a header row
// of the column captions, then one record per line with the cells exactly
// as the table shows them (fixed date and time formats, "." decimals).
// Columns the table hides are left out.

#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_tables.h"

namespace vudero {

enum class ArchiveTableKind { Hourly, Daily, Monthly, Events };

// "hourly", "daily", "monthly", "events" -> the kind; anything else -> none.
std::optional<ArchiveTableKind> ArchiveTableKindByName(std::string_view name);

// The whole CSV text of one table.
std::string ArchiveTableCsv(const ArchiveTables& tables, ArchiveTableKind kind);

// Writes ArchiveTableCsv to `path`; the failure to report, or an empty text.
std::string WriteArchiveTableCsv(const ArchiveTables& tables, ArchiveTableKind kind, const std::string& path);

}  // namespace vudero
