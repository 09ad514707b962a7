// SPDX-License-Identifier: Apache-2.0
#include "reports/report_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "model/current_values.h"
#include "model/energy_units.h"
#include "reports/report_dates.h"

namespace vudero {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;
using workbook::CellBlock;

// Sheet row of the report's first slot: slot n goes to row 15 + n, so the 24 hourly slots fill
// rows 15..38 and at most 46 daily slots fill rows 15..60.
constexpr int kFirstDataRow = 15;
constexpr int kFirstValueColumn = 3;  // C: archive value position 0
// The sheet's own entries over two value positions of a row.
constexpr int kShortDateColumn = kFirstValueColumn + row_value::Constant1;  // AR
constexpr int kHoursColumn = kFirstValueColumn + row_value::ReportHours;    // AS
constexpr int kHourSlots = 24;
// Slots begin this much before the report's start, so a row whose hour ends up to 24 s early still
// counts as that hour's end and not as the hour before.
constexpr seconds kSlack{24};
// Records that found their period's row taken; the report sheet says so.
constexpr char kUnplacedCell[] = "B12";
constexpr char kNoNumberText[] = "---";
constexpr unsigned kExchangedScheme = 4;
constexpr int kPulseInput = 2;
constexpr int kFrequencyInput = 1;

// Unit codes 1 and 2 pick their own label; every other code falls back on the last one.
const char* UnitText(int unit) {
  switch (unit) {
    case 1:
      return "ГКал";
    case 2:
      return "ГДж";
    default:
      return "МВт*ч";
  }
}

// A value that is no number (NaN, infinity) is shown as the tables show it,
// so that no sum takes it for zero.
void SetValue(CellBlock& block, int row, int column, double value) {
  if (std::isfinite(value)) {
    block.SetNumber(row, column, value);
  } else {
    block.SetText(row, column, kNoNumberText);
  }
}

// A cell name that ParseCellName cannot read is skipped, so a wrong name leaves its cell empty and
// does not fail the fill.
void SetValue(CellBlock& block, const std::string& name, double value) {
  if (const auto at = workbook::ParseCellName(name)) SetValue(block, at->row, at->column, value);
}

void SetSingleValue(CellBlock& block, const std::string& name, float value) {
  if (std::isfinite(value)) {
    block.SetSingle(name, value);
  } else {
    block.SetText(name, kNoNumberText);
  }
}

std::string Hex2(std::uint8_t b) {
  constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[b >> 4], kHex[b & 0xF]};
}

// Fills the cells both report kinds share: device, scheme, sizes, flow limits, the parameters'
// texts, the device clock and the totals; cells it does not set keep what FillReportBlock cleared.
void FillCommonCells(const DisplayState& state, const ConfigImageBytes& image, ReportKind kind,
                     const ReportParameters& p, CellBlock& block) {
  const ConfigBlock c = DecodeConfig(image);
  const CurrentValues v = DecodeCurrentValues(image);
  block.SetText("B1", std::string(state.Text(ctl::LabelVRT)));
  block.SetNumber("B2", c.serialNumber);
  block.SetText("B3", std::string(state.Text(ctl::Shema)));
  block.SetText("B4", "");
  block.SetText("B5", "");
  block.SetNumber("F2", c.du1Size);
  block.SetNumber("F3", c.du2Size);
  // The two config fields multiplied and scaled by 0.01: g1uMin 4 and g1MaxFlow 25 give 1.
  SetValue(block, "G2", 0.01 * c.g1uMin * c.g1MaxFlow);
  SetValue(block, "G3", 0.01 * c.g2uMin * c.g2MaxFlow);
  SetSingleValue(block, "H2", c.g1MaxFlow);
  SetSingleValue(block, "H3", c.g2MaxFlow);
  // At most one of I3 and V3 is written, and neither for a g2Mode other than 2 or 1; f2Max 5000
  // shows as 5 in V3.
  if (c.g2Mode == kPulseInput) SetSingleValue(block, "I3", c.ki2);
  if (c.g2Mode == kFrequencyInput) SetValue(block, "V3", c.f2Max * 0.001);
  const std::array<std::pair<const char*, const char*>, 6> labels = {
      {{"J6", "M1"}, {"K6", "M2"}, {"N6", "t1"}, {"O6", "t2"}, {"R6", "p1"}, {"S6", "p2"}}};
  for (const auto& [cell, text] : labels) block.SetText(cell, text);
  block.SetText("V6", UnitText(p.energyUnit));
  block.SetText("A10", p.programVersion);
  block.SetText("B10", p.abonent);
  block.SetText("B11", p.address);
  const DeviceClock& clock = v.clock;
  // The clock bytes are printed as hex digits, not converted: day 0x07, month 0x12, year 0x26 give
  // "07.12.2026".
  block.SetText("E8", Hex2(clock.day) + "." + Hex2(clock.month) + ".20" + Hex2(clock.year));
  block.SetText("F8", Hex2(clock.hour) + ":" + Hex2(clock.minute));
  SetValue(block, "E9", ConvertEnergy(v.totalQ, p.energyUnit));
  // Only the hourly report exchanges the totals; the daily one always shows M1 in E10 and M2 in
  // F10.
  const bool swap = kind == ReportKind::Hourly && c.schemeCode == kExchangedScheme;
  SetValue(block, "E10", swap ? v.totalM2 : v.totalM1);
  SetValue(block, "F10", swap ? v.totalM1 : v.totalM2);
  SetValue(block, "E11", v.timeOn / 3600.0);
}

// Columns C to BN from the row's stored values; AR and AS are set after.
void WriteValues(const ArchiveRecordTable& table, int tableRow, int sheetRow, CellBlock& block) {
  if (tableRow < 0 || tableRow >= static_cast<int>(table.rowValues.size())) return;
  const ArchiveRow& values = table.rowValues[tableRow];
  // Position i of the stored row goes to column 3 + i; AR and AS also get archive values here,
  // which the callers then overwrite, so their writes must follow this call.
  for (int i = 0; i < kRowValueCount; ++i) SetValue(block, sheetRow, kFirstValueColumn + i, values[i]);
}

// The table row that fills each slot of the report. Rows are visited from
// `from` to the table's end, then from its top, so that where two records
// claim one slot the selected one wins; the other is counted, not placed.
struct Placement {
  // Row 0 of the table is its header, so 0 can never be a placed data row.
  std::vector<int> rowOfSlot;  // 0: a gap
  int unplaced = 0;
};

// slotOf maps a table row to a slot index or nothing; indices outside 0..slots-1 are dropped and
// not counted as unplaced.
template <class SlotOf>
Placement PlaceRows(const ArchiveRecordTable& table, int from, int slots, SlotOf slotOf) {
  Placement p;
  p.rowOfSlot.assign(static_cast<std::size_t>(std::max(slots, 0)), 0);
  // Data rows are those present in both the texts and the values, less the header; with none the
  // loop does not run and every slot is a gap.
  const int dataRows = std::min(table.rowTexts.RowCount(), static_cast<int>(table.rowValues.size())) - 1;
  if (from < 1 || from > dataRows) from = 1;
  for (int i = 0; i < dataRows; ++i) {
    // Circular walk: with 5 data rows and `from` 3 the order is 3, 4, 5, 1, 2.
    const int row = 1 + (from - 1 + i) % dataRows;
    const std::optional<long long> slot = slotOf(row);
    if (!slot || *slot < 0 || *slot >= slots) continue;
    int& taken = p.rowOfSlot[static_cast<std::size_t>(*slot)];
    // The first row to claim a slot keeps it; each later claimant only raises the count.
    if (taken != 0) {
      ++p.unplaced;
    } else {
      taken = row;
    }
  }
  return p;
}

class HourlyRows {
 public:
  HourlyRows(const ArchiveRecordTable& table, CellBlock& block) : table_(table), block_(block) {}

  // The moment a row's hour ends; nothing when unreadable.
  std::optional<ArchiveTime> EndOf(int row) const {
    std::string text(table_.rowTexts.Cell(row, HourEndDate));
    text.append(" ").append(table_.rowTexts.Cell(row, HourEndTime));
    return ParseReportDate(text);
  }

  // Column A gets the row's end time, B the number 1, C onward the values, then AS is set to 24
  // after WriteValues so the archive value there is replaced.
  void Record(int tableRow, int sheetRow) {
    block_.SetText(sheetRow, 1, std::string(table_.rowTexts.Cell(tableRow, HourEndTime)));
    block_.SetNumber(sheetRow, 2, 1);
    WriteValues(table_, tableRow, sheetRow, block_);
    block_.SetNumber(sheetRow, kHoursColumn, 24);
  }

  void Gap(int sheetRow) {
    block_.SetNumber(sheetRow, 2, 1);
    block_.SetNumber(sheetRow, kHoursColumn, 1);
  }

  // Slots 0..23 take the rows that end at 1:00 .. 24:00 of the day starting
  // at `start` - 1 h; a slot without its row is a gap row.
  int Fill(ArchiveTime start, int from) {
    const ArchiveTime slotsFrom = start - kSlack;
    const Placement p = PlaceRows(table_, from, kHourSlots, [&](int row) -> std::optional<long long> {
      const auto end = EndOf(row);
      if (!end || *end < slotsFrom) return std::nullopt;
      // Whole hours since slotsFrom, truncated: with start at 01:00, slotsFrom is 00:59:36, so a
      // row ending at 01:00 lands in slot 0 and one ending at 24:00 in slot 23; 25:00 gives 24 and
      // PlaceRows drops it.
      return (*end - slotsFrom) / hours{1};
    });
    for (int slot = 0; slot < kHourSlots; ++slot) {
      if (const int row = p.rowOfSlot[static_cast<std::size_t>(slot)]) {
        Record(row, kFirstDataRow + slot);
      } else {
        Gap(kFirstDataRow + slot);
      }
    }
    return p.unplaced;
  }

 private:
  const ArchiveRecordTable& table_;
  CellBlock& block_;
};

// The day comes from the first selected row's start date unless a day was asked for; without a
// readable day nothing is written and `filled` stays false.
ReportFill FillHourly(const ArchiveRecordTable& table, ReportSelection s, CellBlock& block) {
  std::optional<ArchiveTime> day = ParseReportDate(table.rowTexts.Cell(s.first, HourStartDate));
  std::string firstText(table.rowTexts.Cell(s.first, HourEndDate));
  std::string lastText(table.rowTexts.Cell(s.last, HourEndDate));
  if (s.firstDay) {
    day = std::chrono::floor<days>(*s.firstDay);
    firstText = ShortDateText(*day).view();
    lastText = ShortDateText(*day + days{1}).view();
  }
  if (!day) return {};
  const ArchiveTime start = *day + hours{1};
  block.SetText("C8", std::string(ReportDateTimeText(start - days{1}).view()));
  block.SetText("A8", firstText);
  block.SetText("D8", lastText);
  block.SetText("B8", "00:00");
  block.SetText("B9", "24:00");
  // The first selected row is where PlaceRows starts, so it wins any slot it shares with another
  // record.
  return {true, HourlyRows(table, block).Fill(start, s.first)};
}

// The daily report's first and last day, and the texts that name them.
struct DailySpan {
  ArchiveTime first{};
  ArchiveTime last{};
  std::string firstText;
  std::string lastText;
  // Days are counted inclusively: 01.11 to 30.11 gives 29 + 1 = 30; a first day after the last
  // gives 0.
  int Days() const { return first > last ? 0 : static_cast<int>((last - first) / days{1}) + 1; }
};

// Shared by FillDaily and DailyReportDays, so the day count checked before a template is opened is
// the span the fill uses.
DailySpan DailySpanOf(const ArchiveRecordTable& table, ReportSelection s, ArchiveTime startup) {
  DailySpan span;
  if (s.firstDay) {
    span.first = std::chrono::floor<days>(*s.firstDay);
    span.last = std::chrono::floor<days>(s.lastDay.value_or(*s.firstDay));
    span.firstText = ShortDateText(span.first).view();
    span.lastText = ShortDateText(span.last).view();
    return span;
  }
  span.firstText = table.rowTexts.Cell(s.first, DayDate);
  span.lastText = table.rowTexts.Cell(s.last, DayDate);
  // Unreadable row dates fall back on the startup day: the first day to 31 days before it, the
  // last to that day itself; the header texts stay the cells' own texts.
  const ArchiveTime today = std::chrono::floor<days>(startup);
  span.first = ParseReportDate(span.firstText).value_or(today - days{31});
  span.last = ParseReportDate(span.lastText).value_or(today);
  return span;
}

int FillDaily(const ArchiveRecordTable& table, ReportSelection s, ArchiveTime startup, CellBlock& block) {
  const DailySpan span = DailySpanOf(table, s, startup);
  block.SetText("C8", std::string(ReportDateTimeText(span.first - days{1}).view()));
  block.SetText("A8", span.firstText);
  block.SetText("B8", span.lastText);
  block.SetText("D8", span.lastText);

  const int slots = std::min(span.Days(), kDailyReportDays);
  const Placement p = PlaceRows(table, s.first, slots, [&](int row) -> std::optional<long long> {
    const auto date = ParseReportDate(table.rowTexts.Cell(row, DayDate));
    if (!date || *date < span.first) return std::nullopt;
    // The slot is the count of whole days from the first day: a row dated 03.11 in a span from
    // 01.11 goes to slot 2.
    return (*date - span.first) / days{1};
  });
  for (int slot = 0; slot < slots; ++slot) {
    const int sheetRow = kFirstDataRow + slot;
    if (const int row = p.rowOfSlot[static_cast<std::size_t>(slot)]) {
      const std::string_view text = table.rowTexts.Cell(row, DayDate);
      block.SetText(sheetRow, 1, std::string(text));
      block.SetText(sheetRow, 2, std::string(table.rowTexts.Cell(row, DayDateAux)));
      WriteValues(table, row, sheetRow, block);
      // AR gets the short date after WriteValues, overwriting the archive value at that position.
      block.SetText(sheetRow, kShortDateColumn, std::string(WithoutYear(text)));
    } else {
      block.SetText(sheetRow, kShortDateColumn,
                    std::string(WithoutYear(ShortDateText(span.first + days{slot}).view())));
    }
    block.SetNumber(sheetRow, kHoursColumn, 24);
  }
  return p.unplaced;
}

}  // namespace

ReportFill FillReportBlock(ReportKind kind, const DisplayState& state, const ConfigImageBytes& image,
                           ReportSelection selection, const ReportParameters& parameters, CellBlock& block) {
  // Every cell is cleared first, so nothing from an earlier fill of the same block survives where
  // this pass writes nothing.
  for (int r = 1; r <= block.Rows(); ++r)
    for (int c = 1; c <= block.Columns(); ++c) block.Clear(r, c);
  // Either selection order is accepted; the lower row becomes the first.
  if (selection.first > selection.last) std::swap(selection.first, selection.last);
  FillCommonCells(state, image, kind, parameters, block);
  ReportFill fill{true, 0};
  if (kind == ReportKind::Hourly) {
    fill = FillHourly(state.archives.hour, selection, block);
  } else {
    fill.unplaced = FillDaily(state.archives.day, selection, parameters.startupDate, block);
  }
  // B12 stays empty unless some record was left unplaced.
  if (fill.unplaced > 0) block.SetNumber(kUnplacedCell, fill.unplaced);
  return fill;
}

int DailyReportDays(const ArchiveRecordTable& table, ReportSelection selection, ArchiveTime startupDate) {
  if (selection.first > selection.last) std::swap(selection.first, selection.last);
  return DailySpanOf(table, selection, startupDate).Days();
}

}  // namespace vudero
