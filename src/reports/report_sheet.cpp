#include "reports/report_sheet.h"

#include <algorithm>
#include <array>

#include "model/current_values.h"
#include "model/energy_units.h"
#include "reports/report_dates.h"

namespace vudero {
namespace {

using workbook::CellBlock;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

constexpr int kFirstDataRow = 15;
constexpr int kFirstValueColumn = 3;  // C: archive value position 0
constexpr int kShortDateColumn = kFirstValueColumn + 41;  // AR
constexpr int kHoursColumn = kFirstValueColumn + 42;      // AS
constexpr int kHourSlots = 24;
constexpr int kLastHourGapRow = 39;  // gap rows stop here; the row in hand goes below
constexpr int kDailyRowLimit = 61;   // sheet row index 60 counted from 1
constexpr seconds kSlack{24};
constexpr unsigned kExchangedScheme = 4;
constexpr int kPulseInput = 2;
constexpr int kFrequencyInput = 1;

const char* UnitText(int unit) {
  switch (unit) {
    case 1: return "ГКал";
    case 2: return "ГДж";
    default: return "МВт*ч";
  }
}

std::string Hex2(std::uint8_t b) {
  constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[b >> 4], kHex[b & 0xF]};
}

void FillCommonCells(const DisplayState& state, const ConfigImageBytes& image, ReportKind kind,
                     const ReportParameters& p, CellBlock& block) {
  const ConfigBlock c = DecodeConfig(image);
  const CurrentValues v = DecodeCurrentValues(image);
  block.SetText("B1", std::string(state.Text(ctl::LabelVRT)));
  block.SetNumber("B2", c.SerialNumber);
  block.SetText("B3", std::string(state.Text(ctl::Shema)));
  block.SetText("B4", "");
  block.SetText("B5", "");
  block.SetNumber("F2", c.Du1Size);
  block.SetNumber("F3", c.Du2Size);
  block.SetNumber("G2", 0.01 * c.G1UMin * c.G1MaxFlow);
  block.SetNumber("G3", 0.01 * c.G2UMin * c.G2MaxFlow);
  block.SetSingle("H2", c.G1MaxFlow);
  block.SetSingle("H3", c.G2MaxFlow);
  if (c.G2Mode == kPulseInput) block.SetSingle("I3", c.Ki2);
  if (c.G2Mode == kFrequencyInput) block.SetNumber("V3", c.F2Max * 0.001);
  const std::array<std::pair<const char*, const char*>, 6> labels = {
      {{"J6", "M1"}, {"K6", "M2"}, {"N6", "t1"}, {"O6", "t2"}, {"R6", "p1"}, {"S6", "p2"}}};
  for (const auto& [cell, text] : labels) block.SetText(cell, text);
  block.SetText("V6", UnitText(p.energyUnit));
  block.SetText("A10", p.programVersion);
  block.SetText("B10", p.abonent);
  block.SetText("B11", p.address);
  const DeviceClock& clock = v.Clock;
  block.SetText("E8", Hex2(clock.Day) + "." + Hex2(clock.Month) + ".20" + Hex2(clock.Year));
  block.SetText("F8", Hex2(clock.Hour) + ":" + Hex2(clock.Minute));
  block.SetNumber("E9", ConvertEnergy(v.TotalQ, p.energyUnit));
  const bool swap = kind == ReportKind::Hourly && c.SchemeCode == kExchangedScheme;
  block.SetNumber("E10", swap ? v.TotalM2 : v.TotalM1);
  block.SetNumber("F10", swap ? v.TotalM1 : v.TotalM2);
  block.SetNumber("E11", v.TimeOn / 3600.0);
}

// Columns C to BN from the row's stored values; AR and AS are set after.
void WriteValues(const ArchiveRecordTable& table, int tableRow, int sheetRow, CellBlock& block) {
  if (tableRow < 0 || tableRow >= static_cast<int>(table.ArchiveRowValues.size())) return;
  const ArchiveRow& values = table.ArchiveRowValues[tableRow];
  for (int i = 0; i < kRowValueCount; ++i) block.SetNumber(sheetRow, kFirstValueColumn + i, values[i]);
}

class HourlyRows {
 public:
  HourlyRows(const ArchiveRecordTable& table, CellBlock& block) : table_(table), block_(block) {}

  // The moment a row's hour ends; the epoch when unreadable, as for a row
  // past the table's end.
  ArchiveTime EndOf(int row) const {
    std::string text(table_.rowTexts.Cell(row, HourEndDate));
    text.append(" ").append(table_.rowTexts.Cell(row, HourEndTime));
    return ParseReportDate(text).value_or(ArchiveTime{});
  }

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
  void Fill(ArchiveTime start, int row) {
    int sheetRow = kFirstDataRow;
    for (int slot = 0;; ++slot, ++sheetRow) {
      const ArchiveTime t = EndOf(row);
      const ArchiveTime from = start + hours{slot} - kSlack;
      if (slot < kHourSlots && t >= from && t <= from + hours{1}) {
        Record(row, sheetRow);
        if (slot == kHourSlots - 1) return;
        ++row;
        continue;
      }
      Gap(sheetRow);
      if (sheetRow == kLastHourGapRow) {
        Record(row, sheetRow + 1);
        return;
      }
    }
  }

 private:
  const ArchiveRecordTable& table_;
  CellBlock& block_;
};

bool FillHourly(const ArchiveRecordTable& table, ReportSelection s, CellBlock& block) {
  const auto day = ParseReportDate(table.rowTexts.Cell(s.first, HourStartDate));
  if (!day) return false;
  const ArchiveTime start = *day + hours{1};
  block.SetText("C8", std::string(ReportDateTimeText(start - days{1}).view()));
  block.SetText("A8", std::string(table.rowTexts.Cell(s.first, HourEndDate)));
  block.SetText("D8", std::string(table.rowTexts.Cell(s.last, HourEndDate)));
  block.SetText("B8", "00:00");
  block.SetText("B9", "24:00");

  // Up to the last row that ended before the day, then one row down.
  HourlyRows rows(table, block);
  int first = s.first;
  for (;;) {
    const ArchiveTime t = rows.EndOf(first);
    if (!(t > start - kSlack && t < start + days{2} + kSlack && first >= 3)) break;
    --first;
  }
  rows.Fill(start, first + 1);
  return true;
}

void FillDaily(const ArchiveRecordTable& table, ReportSelection s, ArchiveTime startup, CellBlock& block) {
  const std::string_view firstText = table.rowTexts.Cell(s.first, DayDate);
  const std::string_view lastText = table.rowTexts.Cell(s.last, DayDate);
  const ArchiveTime today = std::chrono::floor<days>(startup);
  ArchiveTime date = ParseReportDate(firstText).value_or(today - days{31});
  const ArchiveTime lastDate = ParseReportDate(lastText).value_or(today);
  block.SetText("C8", std::string(ReportDateTimeText(date - days{1}).view()));
  block.SetText("A8", std::string(firstText));
  block.SetText("B8", std::string(lastText));
  block.SetText("D8", std::string(lastText));
  if (date > lastDate) return;

  const auto shortDate = [](ArchiveTime t) { return std::string(WithoutYear(ShortDateText(t).view())); };
  int sheetRow = kFirstDataRow;
  for (int row = s.first; row <= s.last && sheetRow < kDailyRowLimit; ++row) {
    // A row whose date cannot be read stays in its place, without gap rows.
    const auto rowDate = ParseReportDate(table.rowTexts.Cell(row, DayDate));
    while (rowDate && *rowDate != date && sheetRow < kDailyRowLimit) {
      block.SetText(sheetRow, kShortDateColumn, shortDate(date));
      block.SetNumber(sheetRow, kHoursColumn, 24);
      date += days{1};
      ++sheetRow;
    }
    const std::string_view text = table.rowTexts.Cell(row, DayDate);
    block.SetText(sheetRow, 1, std::string(text));
    block.SetText(sheetRow, 2, std::string(table.rowTexts.Cell(row, DayDateAux)));
    WriteValues(table, row, sheetRow, block);
    block.SetText(sheetRow, kShortDateColumn, std::string(WithoutYear(text)));
    block.SetNumber(sheetRow, kHoursColumn, 24);
    date += days{1};
    ++sheetRow;
  }
}

}  // namespace

bool FillReportBlock(ReportKind kind, const DisplayState& state, const ConfigImageBytes& image,
                     ReportSelection selection, const ReportParameters& parameters, CellBlock& block) {
  for (int r = 1; r <= block.Rows(); ++r)
    for (int c = 1; c <= block.Columns(); ++c) block.Clear(r, c);
  if (selection.first > selection.last) std::swap(selection.first, selection.last);
  FillCommonCells(state, image, kind, parameters, block);
  if (kind == ReportKind::Hourly) return FillHourly(state.archives.hour, selection, block);
  FillDaily(state.archives.day, selection, parameters.startupDate, block);
  return true;
}

}  // namespace vudero
