// SPDX-License-Identifier: Apache-2.0
#pragma once
// Decoding of the archive records of the current layout into the tables.

#include "archive/archive_source.h"
#include "archive/archive_tables.h"

namespace vudero {

// Refills the four tables and the per-row stores. Returns false, and leaves
// the tables as they were, when the layout does not fit inside the store.
bool DecodeArchives(const ArchiveSource& source, ArchiveTables& tables);

// The two passes, in the order DecodeArchives runs them.
void DecodeRecordTables(const ArchiveSource& source, ArchiveTables& tables);
void DecodeEventTable(const ArchiveSource& source, TextTable& events);

// Fault class of a record's fault bits: "4", "3", "2", "1", "" or "---".
const char* FaultClass(std::uint16_t faults);

}  // namespace vudero
