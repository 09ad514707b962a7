// SPDX-License-Identifier: Apache-2.0
#pragma once
// One archive table as JSON Lines, for pipelines: one object per record,
// one record per line (UTF-8, LF), keys in the table's column order with
// the unit in the name ("Q_Gcal", "V1_m3", "t1_C", "Tall_h"), numbers as
// numbers (the fault class too, null for none), times in ISO 8601 with this computer's offset beside the text
// the table shows ("time", "time_text"), null where the table shows no
// value ("---"). Columns the window hides are left out, as in the CSV.
// The keys are stable; packaging/vudero-cli.1 lists them.

#include <string>

#include "display/display_state.h"
#include "reports/archive_export.h"

namespace vudero {

// The whole text of one table as the display pass left it; no records, no lines.
std::string ArchiveTableJsonLines(const DisplayState& state, ArchiveTableKind kind);

// Writes ArchiveTableJsonLines as the whole file `path`; why it could not
// (the system's text), or an empty text.
std::string WriteArchiveTableJsonLines(const DisplayState& state, ArchiveTableKind kind, const std::string& path);

}  // namespace vudero
