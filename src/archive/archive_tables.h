// SPDX-License-Identifier: Apache-2.0
#pragma once
// The decoded archives as plain data: the texts of the four tables, which
// record-table columns are shown, and the per-row values and texts that the
// exports read. Long-lived: one instance is refilled by every display pass.

#include <array>
#include <string_view>
#include <vector>

#include "archive/text_table.h"

namespace vudero {

inline constexpr int kRecordColumns = 29;
inline constexpr int kEventColumns = 5;
inline constexpr int kRowStoreRows = 8000;
inline constexpr int kRowValueCount = 64;

// Columns of the three record tables, in the order of kRecordHeaders.
namespace record_col {
enum : int {
  Number = 0,
  Time,
  Q,
  V1,
  V2,
  M1,
  M2,
  T1,
  T2,
  T3,
  P1,
  P2,
  P3,
  TotalQ,
  TotalV1,
  TotalV2,
  TotalM1,
  TotalM2,
  Tall,
  Terr,
  Tdt,
  Tgmax,
  Tgmin,
  Faults,
  DTall,
  DTerr,
  DTdt,
  DTgmax,
  DTgmin,
};
}  // namespace record_col
static_assert(record_col::DTgmin + 1 == kRecordColumns);

// Columns of the event table: N, date and time, event text (two more stay empty).
namespace event_col {
enum : int { Number = 0, Time = 1, Text = 2 };
}  // namespace event_col

// Header row of the three record tables, in column order.
extern const std::array<std::string_view, kRecordColumns> kRecordHeaders;
extern const std::array<std::string_view, 3> kEventHeaders;

// Per-row texts for the exports. The hourly table keeps four, the daily and
// monthly tables two (the second one, Aux, is always empty).
enum HourRowText : int { HourStartDate = 0, HourStartTime = 1, HourEndTime = 2, HourEndDate = 3 };
enum DayRowText : int { DayDate = 0, DayDateAux = 1 };
enum MonthRowText : int { MonthDate = 0, MonthDateAux = 1 };

using ArchiveRow = std::array<double, kRowValueCount>;

struct ArchiveRecordTable {
  TextTable cells;  // row 0 holds the headers
  std::array<bool, kRecordColumns> columnVisible{};
  // Indexed by table row; positions the pass does not write keep what an
  // earlier pass left there.
  std::vector<ArchiveRow> ArchiveRowValues = std::vector<ArchiveRow>(kRowStoreRows, ArchiveRow{});
  TextTable rowTexts;  // indexed by table row, columns as the enums above
};

struct ArchiveTables {
  ArchiveRecordTable hour;
  ArchiveRecordTable day;
  ArchiveRecordTable month;
  TextTable events;  // columns N, date and time, event text, two empty
};

}  // namespace vudero
