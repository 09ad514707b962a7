// SPDX-License-Identifier: Apache-2.0
// The hourly, daily and monthly tables: one row per 96-byte record.

#include <algorithm>
#include <charconv>
#include <string>

#include "archive/archive_dates.h"
#include "archive/archive_number.h"
#include "archive/archive_rings.h"
#include "archive/decode_archives.h"
#include "archive/record_fields.h"
#include "archive/record_stamps.h"
#include "model/energy_units.h"
#include "model/number_format.h"

namespace vudero {
namespace {

constexpr unsigned kExchangedScheme = 4;
constexpr double kSecondsPerHour = 3600;
constexpr std::uint16_t kNoValue = 0xFFFF;

// Columns a flowmeter does not measure; variant Э also lacks channel 2's
// temperature and pressures.
constexpr int kFlowmeterHidden[] = {record_col::Q,       record_col::V2,      record_col::M2,  record_col::TotalQ,
                                    record_col::TotalV2, record_col::TotalM2, record_col::Tdt, record_col::DTdt};
constexpr int kVariantEHidden[] = {record_col::T2, record_col::T3, record_col::P2, record_col::P3};

// Fault bits by class, the first match wins.
struct FaultClassBits {
  std::uint16_t mask;
  const char* text;
  double code;
};
constexpr FaultClassBits kFaultClasses[] = {{0x383, "4", 1000}, {0x14, "3", 1}, {0x28, "2", 10}, {0x40, "1", 100}};
constexpr double kFaultCodeBase = 200000000000.0;
constexpr double kMissingTimeCode = 1000000000.0;
constexpr double kAccountedHoursMin = 0.99;

void PrepareTable(ArchiveRecordTable& table, int rows, int rowTexts, int kindCode) {
  table.cells.Reset(rows, kRecordColumns);
  for (int col = 0; col < kRecordColumns; ++col) table.cells.Set(0, col, kRecordHeaders[col]);
  table.columnVisible.fill(true);
  if (kindCode != 0) {
    for (int col : kFlowmeterHidden) table.columnVisible[col] = false;
  }
  if (kindCode == 1) {
    for (int col : kVariantEHidden) table.columnVisible[col] = false;
  }
  table.rowTexts.Reset(rows, rowTexts);
}

class RowWriter {
 public:
  RowWriter(TextTable& cells, int row) : cells_(cells), row_(row) {}
  void Text(int col, std::string_view text) { cells_.Set(row_, col, text); }
  void Number(int col, double x, int decimals) {
    WithArchiveNumberText(x, decimals, [&](std::string_view text) { Text(col, text); });
  }
  // A 16-bit reading with its scale; all ones means the channel had none.
  void Reading(int col, int raw, std::uint16_t bits, double scale) {
    if (bits == kNoValue) {
      Text(col, "---");
    } else {
      Text(col, ShowRounded(raw * scale, 6));
    }
  }

 private:
  TextTable& cells_;
  int row_;
};

// An empty record (the mark of a cleared archive, or a number of all ones:
// erased memory) has no number of its own.
bool HasNoNumber(const std::uint8_t* rec) {
  return rec[record::Hour] == record::kEmptyHour || LeU32(rec + record::Number) == 0xFFFFFFFF;
}

void WriteRunningNumber(TextTable& cells, int row, const std::uint8_t* rec) {
  // "k(n)" with n counted from 1; k alone when the record has no number.
  char text[32] = {};
  char* const end = text + sizeof text;
  char* at = std::to_chars(text, end - 1, row).ptr;
  if (HasNoNumber(rec)) {
    cells.Set(row, record_col::Number, {text, static_cast<std::size_t>(at - text)});
    return;
  }
  const std::uint32_t recNumber = LeU32(rec + record::Number);
  at[0] = '(';
  at = std::to_chars(at + 1, end - 1, static_cast<std::uint64_t>(recNumber) + 1).ptr;
  at[0] = ')';
  cells.Set(row, record_col::Number, {text, static_cast<std::size_t>(at + 1 - text)});
}

// A record the read did not fetch stays all zero; a real one always holds
// a stamp.
bool NeverRead(const std::uint8_t* rec) {
  return std::all_of(rec, rec + kRecordSize, [](std::uint8_t b) { return b == 0; });
}

// Whether `prev`, stored just before `rec`, is the record before it in
// time: read from the device and numbered one below it. At a ring's wrap
// the newest record is stored before the oldest, and a partial read leaves
// unread records beside the ones it fetched.
bool FollowsInTime(const std::uint8_t* prev, const std::uint8_t* rec) {
  return !NeverRead(prev) && std::uint64_t{LeU32(prev + record::Number)} + 1 == LeU32(rec + record::Number);
}

// Writes the row texts and returns column 1. `prev` is `rec` itself when
// the record has no predecessor in time.
DateText RowTime(int kind, const std::uint8_t* rec, const std::uint8_t* prev, TextTable& texts, int row) {
  DateText shown;
  if (rec[record::Hour] == record::kEmptyHour) shown.Append("---");
  const auto show = [&](std::string_view part) {
    if (rec[record::Hour] != record::kEmptyHour) shown.Append(part);
  };
  if (kind == kHourly) {
    // The record closes the hour that began at the previous record's stamp;
    // a record standing alone is stamped at the end of the hour it closes,
    // so that it never takes the label of the row after it.
    std::optional<ArchiveTime> start;
    if (HourStampLooksValid(prev)) start = StampTime(prev);
    if (start && prev == rec) *start -= std::chrono::hours{1};
    if (start) {
      const ArchiveTime end = *start + std::chrono::hours{1};
      texts.Set(row, HourStartDate, ShortDateText(*start).view());
      texts.Set(row, HourStartTime, TimeText(*start).view());
      texts.Set(row, HourEndTime, TimeText(end).view());
      texts.Set(row, HourEndDate, ShortDateText(end).view());
    }
    show(texts.Cell(row, HourStartDate));
    show(" ");
    show(texts.Cell(row, HourEndTime));
  } else if (kind == kDaily) {
    // A daily record closes the day before its stamp.
    std::optional<ArchiveTime> stamp;
    if (DayAndMonthLookValid(rec)) stamp = StampTime(rec);
    if (stamp) texts.Set(row, DayDate, ShortDateText(*stamp - std::chrono::days{1}).view());
    show(texts.Cell(row, DayDate));
    show(" ");
  } else {
    // Shown as stored, digit for digit.
    constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint8_t parts[] = {rec[record::Day], rec[record::Month], rec[record::Year]};
    const char date[] = {kHex[parts[0] >> 4], kHex[parts[0] & 0xF], '.', kHex[parts[1] >> 4], kHex[parts[1] & 0xF], '.',
                         kHex[parts[2] >> 4], kHex[parts[2] & 0xF]};
    texts.Set(row, MonthDate, {date, sizeof date});
    show({date, sizeof date});
    show(" ");
  }
  return shown;
}

struct Channels {
  std::size_t v1, v2, m1, m2;
};

void DecodeRow(const ArchiveSource& source, int kind, const std::uint8_t* rec, const std::uint8_t* prev,
               ArchiveRecordTable& table, int row) {
  const Channels ch = source.schemeCode == kExchangedScheme ? Channels{record::V2, record::V1, record::M2, record::M1}
                                                            : Channels{record::V1, record::V2, record::M1, record::M2};
  const double energy = EnergyFactor(source.energyUnit);
  RowWriter w(table.cells, row);
  ArchiveRow& v = table.rowValues[row];

  w.Text(record_col::Time, RowTime(kind, rec, prev, table.rowTexts, row).view());

  const double q = RoundToDecimals(PeriodValue(rec, prev, record::Q) * energy, 4);
  const double v1 = RoundToDecimals(PeriodValue(rec, prev, ch.v1), 4);
  const double v2 = RoundToDecimals(PeriodValue(rec, prev, ch.v2), 4);
  const double m1 = RoundToDecimals(PeriodValue(rec, prev, ch.m1), 4);
  const double m2 = RoundToDecimals(PeriodValue(rec, prev, ch.m2), 4);
  w.Number(record_col::Q, q, 4);
  w.Number(record_col::V1, v1, 4);
  w.Number(record_col::V2, v2, 4);
  w.Number(record_col::M1, m1, 4);
  w.Number(record_col::M2, m2, 4);

  const std::size_t readings[] = {record::T1, record::T2, record::T3, record::P1, record::P2, record::P3};
  for (int i = 0; i < 6; ++i) {
    const std::uint8_t* at = rec + readings[i];
    const bool temperature = i < 3;
    const int raw = temperature ? LeI16(at) : LeU16(at);
    const double value = raw * (temperature ? 0.01 : 0.001);
    w.Reading(record_col::T1 + i, raw, LeU16(at), temperature ? 0.01 : 0.001);
    if (temperature) {
      v[row_value::T1 + i] = v[row_value::T1Again + i] = value;
    } else {
      v[row_value::P1 + i - 3] = value;
    }
  }

  const double totalQ = RecordTotal(rec, record::Q) * energy;
  const double totalV1 = RecordTotal(rec, ch.v1);
  const double totalM1 = RecordTotal(rec, ch.m1);
  const double totalM2 = RecordTotal(rec, ch.m2);
  w.Number(record_col::TotalQ, totalQ, 4);
  w.Number(record_col::TotalV1, totalV1, 4);
  w.Number(record_col::TotalV2, RecordTotal(rec, ch.v2), 4);
  w.Number(record_col::TotalM1, totalM1, 4);
  w.Number(record_col::TotalM2, totalM2, 4);

  // Time counters in hours, cumulative and of the period.
  const std::size_t counters[] = {record::Tall, record::Terr, record::Tdt, record::Tgmax, record::Tgmin};
  double hours[5];
  double delta[5];
  for (int i = 0; i < 5; ++i) {
    const std::uint32_t now = LeU32(rec + counters[i]);
    hours[i] = now / kSecondsPerHour;
    delta[i] = static_cast<double>(static_cast<std::int64_t>(now) - LeU32(prev + counters[i])) / kSecondsPerHour;
    w.Number(record_col::Tall + i, hours[i], 2);
    w.Number(record_col::DTall + i, delta[i], 2);
  }
  const auto [tall, terr, tdt, tgmax, tgmin] = hours;
  const auto [dTall, dTerr, dTdt, dTgmax, dTgmin] = delta;

  const std::uint16_t faults = LeU16(rec + record::Faults);
  w.Text(record_col::Faults, FaultClass(faults));
  double code = kFaultCodeBase;
  for (const auto& c : kFaultClasses) {
    if (faults & c.mask) {
      code += c.code;
      break;
    }
  }
  if (dTall - dTerr - dTgmax - dTgmin - dTdt < kAccountedHoursMin) code += kMissingTimeCode;

  v[row_value::TotalQ] = totalQ;
  v[row_value::PeriodQ] = q;
  v[row_value::TotalM1] = totalM1;
  v[row_value::TotalM2] = totalM2;
  v[row_value::PeriodM1] = m1;
  v[row_value::PeriodM2] = m2;
  v[row_value::Tall] = tall;
  v[row_value::TallLessTerr] = tall - terr;
  v[row_value::Tgmin] = tgmin;
  v[row_value::Tgmax] = tgmax;
  v[row_value::Tdt] = tdt;
  v[row_value::Terr] = terr;
  v[row_value::DTallCapped] = kind == kHourly ? std::min(dTall, 1.0) : kind == kDaily ? std::min(dTall, 24.0) : dTall;
  v[row_value::DTallCappedLessDTerr] = v[row_value::DTallCapped] - dTerr;
  v[row_value::DTgmin] = dTgmin;
  v[row_value::DTgmax] = dTgmax;
  v[row_value::DTdt] = dTdt;
  v[row_value::DTerr] = dTerr;
  v[row_value::FaultCode] = code;
  v[row_value::Constant1] = 1;
  v[row_value::Constant2] = 2;
  v[row_value::Constant3] = 3;
  v[row_value::Constant4] = 4;
  v[row_value::Constant5] = 5;
  if (m1 - m2 < 0) {
    v[row_value::M2OverM1] = m2 - m1;
  } else {
    v[row_value::M1OverM2] = m1 - m2;
  }
  v[row_value::TotalV1] = totalV1;
  v[row_value::PeriodV1] = v1;
}

}  // namespace

const char* FaultClass(std::uint16_t faults) {
  if (faults == kNoValue) return "---";
  for (const auto& c : kFaultClasses) {
    if (faults & c.mask) return c.text;
  }
  return "";
}

void DecodeRecordTables(const ArchiveSource& source, ArchiveTables& tables) {
  ArchiveRecordTable* byKind[] = {&tables.hour, &tables.day, &tables.month};
  const std::array<int, 3> rows = ArchiveTableRows(source.layout.indicatorMode);
  const int rowTexts[] = {4, 2, 2};

  for (int kind = 0; kind < 3; ++kind) {
    ArchiveRecordTable& table = *byKind[kind];
    PrepareTable(table, rows[kind], rowTexts[kind], source.kindCode);

    const std::uint8_t* first = source.store + source.layout.starts[kind];
    const std::size_t records = source.layout.sizes[kind] / kRecordSize;
    const std::size_t shown = std::min<std::size_t>(records, rows[kind] - 1);
    for (std::size_t i = 0; i < shown; ++i) {
      const int row = static_cast<int>(i) + 1;
      const std::uint8_t* rec = first + kRecordSize * i;
      // Stored before the first slot of a ring that has wrapped is its last
      // slot. A record without its predecessor in time is its own
      // predecessor: no period.
      const std::uint8_t* before = i > 0 ? rec - kRecordSize : first + kRecordSize * (records - 1);
      const std::uint8_t* prev = FollowsInTime(before, rec) ? before : rec;
      const std::uint32_t number = LeU32(rec + record::Number);
      WriteRunningNumber(table.cells, row, rec);
      if (number < source.writeCounts[kind]) DecodeRow(source, kind, rec, prev, table, row);
    }
  }
}

}  // namespace vudero
