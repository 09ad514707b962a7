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

// Positions of an ArchiveRow: the values of one record row that the exports
// read (a report's data sheet takes positions 0..63 as its columns C..BN).
// Period values are those of the row's own period; M1/M2 and V1 follow the
// scheme-4 exchange of the channels. Positions not named here are never
// written by the decoding and keep whatever was there.
namespace row_value {
enum : int {
  TotalQ = 0,  // in the archive energy unit
  PeriodQ = 4,
  TotalM1 = 8,
  TotalM2 = 9,
  PeriodM1 = 12,
  PeriodM2 = 13,
  // Temperatures and pressures scaled as stored, kept even when the raw
  // value means "no value"; the temperatures are stored twice.
  T1 = 16,
  T2,
  T3,
  T1Again = 20,
  T2Again,
  T3Again,
  P1 = 24,
  P2,
  P3,
  // Time counters in hours, cumulative.
  Tall = 28,
  TallLessTerr,  // hours of work
  Tgmin,
  Tgmax,
  Tdt,
  Terr,
  // The same of the period; DTall capped at the period's length (1 h or 24 h).
  DTallCapped = 34,
  DTallCappedLessDTerr,
  DTgmin,
  DTgmax,
  DTdt,
  DTerr,
  FaultCode = 40,  // 200000000000 + fault class code + missing-time mark
  // The fixed values 1, 2, 3, 4, 5, written on every row.
  Constant1 = 41,
  ReportHours = 42,  // never written by the decoding: the report sheet's hours of the row
  Constant2 = 43,
  Constant3,
  Constant4,
  Constant5,
  // M1 - M2 of the period, as a positive number in one of the two:
  M2OverM1 = 47,  // written only when M1 < M2
  M1OverM2 = 48,  // written only when M1 >= M2
  TotalV1 = 50,
  PeriodV1 = 51,
};
}  // namespace row_value
static_assert(row_value::PeriodV1 < kRowValueCount);

using ArchiveRow = std::array<double, kRowValueCount>;

struct ArchiveRecordTable {
  TextTable cells;  // row 0 holds the headers
  std::array<bool, kRecordColumns> columnVisible{};
  // Indexed by table row; positions the pass does not write keep what an
  // earlier pass left there.
  std::vector<ArchiveRow> rowValues = std::vector<ArchiveRow>(kRowStoreRows, ArchiveRow{});  // ArchiveRowValues
  TextTable rowTexts;  // indexed by table row, columns as the enums above
};

struct ArchiveTables {
  ArchiveRecordTable hour;
  ArchiveRecordTable day;
  ArchiveRecordTable month;
  TextTable events;  // columns N, date and time, event text, two empty
};

}  // namespace vudero
