// SPDX-License-Identifier: Apache-2.0
#include "archive/decode_archives.h"

namespace vudero {

// Row 0 of the hourly, daily and monthly tables, one header per record column.
const std::array<std::string_view, kRecordColumns> kRecordHeaders{
    "N",         "Время Дата", "Q",        "V1",       "V2",      "M1",        "M2",        "T1",
    "Т2",        "Tхв",        "P1",       "P2",       "P3",      "интегр.Q",  "интегр.V1", "интегр.V2",
    "интегр.M1", "интегр.M2",  "инт.Tall", "инт.Terr", "инт.Tdt", "инт.Tgmax", "инт.Tgmin", "Ошибки",
    "dTall",     "dTerr",      "dTdt",     "dTgmax",   "dTgmin"};

const std::array<std::string_view, 3> kEventHeaders{"N", "ДатаВремя", "Событие"};

bool DecodeArchives(const ArchiveSource& source, ArchiveTables& tables) {
  const ArchiveLayout& layout = source.layout;
  for (int kind = 0; kind < 4; ++kind) {
    // Every kind is checked before any table is touched. Comparing the size with the room left
    // after the start cannot overflow, and the start test before it keeps that subtraction from
    // wrapping: with a store of 100, a start of 90 and a size of 20, the room is 10, so the call
    // returns false.
    if (source.store == nullptr || layout.starts[kind] > source.storeSize ||
        layout.sizes[kind] > source.storeSize - layout.starts[kind]) {
      return false;
    }
  }
  DecodeRecordTables(source, tables);
  DecodeEventTable(source, tables.events);
  return true;
}

}  // namespace vudero
