// SPDX-License-Identifier: Apache-2.0
#pragma once
// CSV export of one archive table, for spreadsheets and scripts: UTF-8
// without a byte-order mark, comma separated, CR LF line ends, a header row
// of the column captions, then one record per line with the cells as the
// table shows them, without the spaces around them ("." decimals); the
// date column in one form, "DD.MM.YYYY" or "DD.MM.YYYY HH:MM:SS".
// Columns the window hides are left out.

#include <string>

#include "display/display_state.h"
#include "reports/archive_export.h"

namespace vudero {

// The whole CSV text of one table as the display pass left it.
std::string ArchiveTableCsv(const DisplayState& state, ArchiveTableKind kind);

// Writes ArchiveTableCsv as the whole file `path` (an existing file is
// replaced only once the new one is complete); why it could not (the
// system's text), or an empty text.
std::string WriteArchiveTableCsv(const DisplayState& state, ArchiveTableKind kind, const std::string& path);

}  // namespace vudero
