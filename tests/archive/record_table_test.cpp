// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "archive/archive_rings.h"
#include "archive/decode_archives.h"
#include "archive_fixture.h"

namespace vudero {
namespace {

using testing::HeatArchiveFixture;

// Decodes the heat fixture's store into the four tables. Hour and Day copy one cell of the hourly
// or daily grid, where row 0 holds the headers.
class RecordTables : public ::testing::Test {
 protected:
  HeatArchiveFixture f;
  ArchiveTables tables;

  // ASSERT inside a void helper ends only the helper, so after a failed decode the test's later
  // checks run against the old tables.
  void Decode() { ASSERT_TRUE(DecodeArchives(f.source, tables)); }
  std::string Hour(int row, int col) const { return std::string(tables.hour.cells.Cell(row, col)); }
  std::string Day(int row, int col) const { return std::string(tables.day.cells.Cell(row, col)); }
};

// A record without its predecessor closes the hour that ends at its own
// stamp, so the first row and the row after it name different hours.
TEST_F(RecordTables, FirstRowHasNoPeriodAndClosesTheHourOfItsOwnStamp) {
  // This record has no predecessor, so its period columns show "0" while its totals are shown as
  // stored.
  f.Record(kHourly, 0)
      .Stamp(0x10, 0x05, 0x03, 0x16)
      .Total(record::Q, 100, 0.5f)
      .Total(record::V1, 7)
      .U32(record::Tall, 7200)
      .U32(record::Number, 41);
  f.Record(kHourly, 1)
      .Stamp(0x23, 0x31, 0x12, 0x16)
      .Total(record::Q, 101, 0.75f)
      .Total(record::V1, 9)
      .U32(record::Tall, 10800)
      .U32(record::Number, 42);
  f.Record(kHourly, 2)
      .Stamp(0x00, 0x01, 0x01, 0x17)
      .Total(record::Q, 102, 0.75f)
      .Total(record::V1, 9)
      .U32(record::Tall, 14400)
      .U32(record::Number, 43);
  Decode();

  // The number column shows the row, then the stored record number plus one in parentheses: 41 is
  // shown as "1(42)".
  EXPECT_EQ(Hour(1, record_col::Number), "1(42)");
  // Stamp hour 0x10 closes the hour from 9:00 to 10:00. The grid shows the end time, and the row
  // texts keep the start separately.
  EXPECT_EQ(Hour(1, record_col::Time), "05.03.2016 10:00:00");
  EXPECT_EQ(tables.hour.rowTexts.Cell(1, HourStartTime), "9:00:00");
  EXPECT_EQ(tables.hour.rowTexts.Cell(1, HourEndDate), "05.03.2016");
  for (int col : std::vector<int>{record_col::Q, record_col::V1, record_col::V2, record_col::M1, record_col::M2,
                                  record_col::DTall})
    EXPECT_EQ(Hour(1, col), "0") << col;
  // The running time of 7200 seconds is shown as 2 hours.
  EXPECT_EQ(Hour(1, record_col::TotalQ), "100.5");
  EXPECT_EQ(Hour(1, record_col::Tall), "2");

  EXPECT_EQ(Hour(2, record_col::Number), "2(43)");
  EXPECT_EQ(Hour(2, record_col::Time), "05.03.2016 11:00:00");  // the hour closed since record 1
  // The period comes from record 1: Q is 101.75 − 100.5 = 1.25, V1 is 9 − 7 = 2, and 10800 − 7200
  // seconds = 1 hour.
  EXPECT_EQ(Hour(2, record_col::Q), "1.25");
  EXPECT_EQ(Hour(2, record_col::V1), "2");
  EXPECT_EQ(Hour(2, record_col::DTall), "1");

  // The hour from 23:00 on New Year's Eve ends on the next day.
  const TextTable& texts = tables.hour.rowTexts;
  // Start and end come from the record's own stamp, 0:00 on 01.01.2017. The hour before it starts
  // on the previous day and year.
  EXPECT_EQ(texts.Cell(3, HourStartDate), "31.12.2016");
  EXPECT_EQ(texts.Cell(3, HourStartTime), "23:00:00");
  EXPECT_EQ(texts.Cell(3, HourEndTime), "0:00:00");
  EXPECT_EQ(texts.Cell(3, HourEndDate), "01.01.2017");
  EXPECT_EQ(Hour(3, record_col::Time), "31.12.2016 0:00:00");
}

// A record's period runs from the record before it in time: the one stored
// just before it, read from the device and numbered one below it. Any other
// record stands alone, as the first row of a section does.
TEST_F(RecordTables, PeriodsOnlyFromTheRecordBeforeInTime) {
  // Each case writes its pair to consecutive slots 2i and 2i + 1, stamped 10:00 and 11:00, so the
  // second record of case i lands on row 2i + 2.
  struct Side {
    bool read;  // a record never read stays all zero
    std::uint32_t number;
    std::uint32_t q;
    float fraction;
  };
  struct Case {
    const char* what;
    Side prev, rec;
    const char* q;
    const char* dTall;
    const char* time;
  };
  constexpr Side kNeverRead{false, 0, 0, 0};
  // In the first case 2716.5 − 2715.25 = 1.25, and 10800 − 7200 seconds is 1 hour. In the others
  // the numbers are not consecutive (1600 then 65, 5 then 7), or one side was never written, so
  // the period is 0.
  const std::vector<Case> cases{
      {"one after the other", {true, 5, 2715, 0.25f}, {true, 6, 2716, 0.5f}, "1.25", "1", "05.03.2016 11:00:00"},
      // Standing alone, a record still names the hour its stamp ends.
      {"ring wrap: the newest stored before the oldest",
       {true, 1600, 4000, 0},
       {true, 65, 2733, 0.22f},
       "0",
       "0",
       "05.03.2016 11:00:00"},
      {"a record missing between", {true, 5, 2715, 0}, {true, 7, 2720, 0}, "0", "0", "05.03.2016 11:00:00"},
      {"the one before never read", kNeverRead, {true, 1, 2698, 0.1f}, "0", "0", "05.03.2016 11:00:00"},
      {"never read, after the newest", {true, 5, 2715, 0.2111f}, kNeverRead, "0", "0", " "},
  };
  // An unread side must not call Record, because Record gives an unnumbered slot the number i + 1,
  // while an unread slot must stay all zero.
  const auto put = [&](int at, const Side& side, std::uint8_t hour, std::uint32_t tall) {
    if (!side.read) return;
    f.Record(kHourly, at)
        .Stamp(hour, 0x05, 0x03, 0x16)
        .Total(record::Q, side.q, side.fraction)
        .Total(record::V1, side.q, side.fraction)
        .U32(record::Tall, tall)
        .U32(record::Number, side.number);
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    put(static_cast<int>(2 * i), cases[i].prev, 0x10, 7200);
    put(static_cast<int>(2 * i + 1), cases[i].rec, 0x11, 10800);
  }
  Decode();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Slot 2i + 1 is shown on row 2i + 2, because row 0 holds the headers.
    const int row = static_cast<int>(2 * i + 2);
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(Hour(row, record_col::Q), cases[i].q);
    EXPECT_EQ(Hour(row, record_col::V1), Hour(row, record_col::Q));
    EXPECT_EQ(Hour(row, record_col::DTall), cases[i].dTall);
    EXPECT_EQ(Hour(row, record_col::Time), cases[i].time);
  }
  // The stores the reports read agree with the table.
  EXPECT_DOUBLE_EQ(tables.hour.rowValues[4][row_value::PeriodQ], 0);
  EXPECT_DOUBLE_EQ(tables.hour.rowValues[4][row_value::DTallCapped], 0);
  EXPECT_DOUBLE_EQ(tables.hour.rowValues[2][row_value::DTallCapped], 1);
}

// Once the ring has wrapped, the record before the first slot in time is
// the ring's last slot, when it is numbered one below.
TEST_F(RecordTables, FirstSlotFollowsTheRingsLastSlot) {
  // 147456 / 96 gives 1536 hourly slots, so lastSlot is 1535. A stored 1535 before 1536 lets row 1
  // take a period of 101.25 − 100 = 1.25; a second 1536 leaves it standing alone. The second pass
  // rewrites the same two slots.
  const int lastSlot = static_cast<int>(f.source.layout.sizes[kHourly] / kRecordSize) - 1;
  for (std::uint32_t lastNumber : {1535u, 1536u}) {
    SCOPED_TRACE(lastNumber);
    f.Record(kHourly, lastSlot)
        .Stamp(0x10, 0x05, 0x03, 0x16)
        .Total(record::Q, 100)
        .U32(record::Tall, 7200)
        .U32(record::Number, lastNumber);
    f.Record(kHourly, 0)
        .Stamp(0x11, 0x05, 0x03, 0x16)
        .Total(record::Q, 101, 0.25f)
        .U32(record::Tall, 10800)
        .U32(record::Number, 1536);
    Decode();
    const bool follows = lastNumber == 1535;
    EXPECT_EQ(Hour(1, record_col::Q), follows ? "1.25" : "0");
    EXPECT_EQ(Hour(1, record_col::DTall), follows ? "1" : "0");
    EXPECT_EQ(Hour(1, record_col::Time), "05.03.2016 11:00:00");
  }
}

TEST_F(RecordTables, RecordsBeyondTheWriteCountShowOnlyTheirNumber) {
  // Only the hourly write count is lowered, to 5.
  f.source.writeCounts = {5, 0xFFFFFFFF, 0xFFFFFFFF};
  f.Record(kHourly, 0).Stamp(0x01, 0x02, 0x03, 0x16).U32(record::Number, 4);
  f.Record(kHourly, 1).Stamp(0x02, 0x02, 0x03, 0x16).U32(record::Number, 5);
  f.Record(kHourly, 2).Stamp(0x03, 0x02, 0x03, 0x16).U32(record::Number, 0xFFFFFFFF);
  Decode();
  // A stored 4 is below the write count of 5, so the row keeps its values. A stored 5 is not below
  // it, so row 2 shows "2(6)" and no values.
  EXPECT_EQ(Hour(1, record_col::Number), "1(5)");
  EXPECT_EQ(Hour(1, record_col::Q), "0");
  EXPECT_EQ(Hour(2, record_col::Number), "2(6)");
  // A number of all ones marks an erased record, so only the row number is shown.
  EXPECT_EQ(Hour(3, record_col::Number), "3");  // all ones: erased, no number
  for (int row : {2, 3}) {
    for (int col = 1; col < kRecordColumns; ++col) EXPECT_EQ(Hour(row, col), "") << row << "," << col;
    EXPECT_EQ(tables.hour.rowTexts.Cell(row, HourStartDate), "");
  }
}

// After a clearing the archive memory reads all ones: such a record shows
// its running number alone, wherever the section stands.
TEST_F(RecordTables, EmptyRecordsShowTheirRunningNumberAlone) {
  // Monthly slot 0 holds 0, shown as "1(1)". Slots 1 to 15 are all ones, so their rows show the
  // row number alone, with "---" as the time.
  f.Record(kMonthly, 0).Stamp(0x00, 0x01, 0x12, 0x25).U32(record::Number, 0);
  for (int i = 1; i < 16; ++i) std::memset(f.Record(kMonthly, i).rec, 0xFF, kRecordSize);
  // Slot 15 gets a real number, but with the rest of the record still all ones it is still shown
  // as empty.
  f.Record(kMonthly, 15).U32(record::Number, 7);  // the empty mark alone decides too
  Decode();
  EXPECT_EQ(tables.month.cells.Cell(1, record_col::Number), "1(1)");
  for (int row : {2, 15, 16}) EXPECT_EQ(tables.month.cells.Cell(row, record_col::Number), std::to_string(row)) << row;
  EXPECT_EQ(tables.month.cells.Cell(16, record_col::Time), "---");
}

// Temperatures are signed hundredths (−250 gives −2.5) and pressures unsigned thousandths (65534
// gives 65.534). A raw 0xFFFF is shown as "---".
TEST_F(RecordTables, ReadingsScaleOrShowNoValue) {
  struct Case {
    std::size_t offset;
    std::uint16_t raw;
    int col;
    const char* shown;
  };
  const std::vector<Case> cases{{record::T1, 0xFFFF, record_col::T1, "---"},
                                {record::T1, 6543, record_col::T1, "65.43"},
                                {record::T2, static_cast<std::uint16_t>(-250), record_col::T2, "-2.5"},
                                {record::T3, 0, record_col::T3, "0"},
                                {record::P1, 1234, record_col::P1, "1.234"},
                                {record::P2, 0xFFFF, record_col::P2, "---"},
                                {record::P3, 65534, record_col::P3, "65.534"}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    f.Record(kDaily, static_cast<int>(i)).U16(cases[i].offset, cases[i].raw);
  }
  Decode();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Day(static_cast<int>(i) + 1, cases[i].col), cases[i].shown) << i;
  }
  // The stores keep the scaled raw value even for "no value".
  EXPECT_DOUBLE_EQ(tables.day.rowValues[1][row_value::T1], -0.01);
  // T1 of row 2 is stored a second time at T1Again. As a signed value, 0xFFFF in T1 is stored as
  // −0.01, while in P2 it is 65.535.
  EXPECT_DOUBLE_EQ(tables.day.rowValues[2][row_value::T1Again], 65.43);
  EXPECT_DOUBLE_EQ(tables.day.rowValues[6][row_value::P2], 65.535);
}

// Each case rewrites the same two monthly records. Unit 2 multiplies by 3.6, so 11 becomes 39.6,
// and unit 1 turns 11 into 9.4583. A period of −20000 or a total of 2000000 falls outside −10000
// to 1100000 and is shown as "---".
TEST_F(RecordTables, EnergyOutsideTheShownRangeAndInEachUnit) {
  struct Case {
    int unit;
    std::uint32_t from, to;
    const char* period;
    const char* total;
  };
  const std::vector<Case> cases{
      {0, 0, 2000000, "---", "---"}, {0, 30000, 10000, "---", "10000"}, {0, 20000, 10000, "-10000", "10000"},
      {2, 10, 11, "3.6", "39.6"},    {1, 10, 11, "0.8598", "9.4583"},   {0, 1100000, 1100000, "0", "1100000"},
  };
  for (const auto& c : cases) {
    f.source.energyUnit = c.unit;
    f.Record(kMonthly, 0).Total(record::Q, c.from);
    f.Record(kMonthly, 1).Total(record::Q, c.to);
    Decode();
    EXPECT_EQ(tables.month.cells.Cell(2, record_col::Q), c.period) << c.unit << " " << c.to;
    EXPECT_EQ(tables.month.cells.Cell(2, record_col::TotalQ), c.total) << c.unit << " " << c.to;
  }
  // The row value keeps the total as a number, the same 1100000 the grid shows.
  EXPECT_DOUBLE_EQ(tables.month.rowValues[2][row_value::TotalQ], 1100000);
}

// A daily record stamped on a date closes the day before it: 01.03.2016 gives 29.02.2016 and
// 01.03.2017 gives 28.02.2017. Day 0, month 13 or 31.02 leave the date empty.
TEST_F(RecordTables, DailyRowShowsTheDayItCloses) {
  struct Case {
    std::uint8_t day, month, year;
    const char* date;
  };
  const std::vector<Case> cases{
      {0x01, 0x03, 0x16, "29.02.2016"}, {0x01, 0x03, 0x17, "28.02.2017"}, {0x01, 0x01, 0x17, "31.12.2016"},
      {0x15, 0x06, 0x20, "14.06.2020"}, {0x00, 0x03, 0x16, ""},           {0x05, 0x13, 0x16, ""},
      {0x31, 0x02, 0x16, ""},  // no such day: left empty rather than guessed
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    f.Record(kDaily, static_cast<int>(i)).Stamp(0x00, cases[i].day, cases[i].month, cases[i].year);
  }
  Decode();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(tables.day.rowTexts.Cell(row, DayDate), cases[i].date) << i;
    // The grid cell is the date followed by a space, so an empty date shows as a single space.
    EXPECT_EQ(Day(row, record_col::Time), std::string(cases[i].date) + " ") << i;
    EXPECT_EQ(tables.day.rowTexts.Cell(row, DayDateAux), "");
  }
}

// Monthly stamps are shown digit for digit with a two-digit year, so 0x1A is shown as "1A". An
// hour of 0xFF shows "---" in the grid.
TEST_F(RecordTables, MonthlyStampIsShownAsStoredAndEmptyRecordsAsDashes) {
  f.Record(kMonthly, 0).Stamp(0x00, 0x01, 0x10, 0x16);
  f.Record(kMonthly, 1).Stamp(0x00, 0x1A, 0x02, 0x16);
  f.Record(kMonthly, 2).Stamp(0xFF, 0x01, 0x11, 0x16);
  f.Record(kDaily, 0).Stamp(0xFF, 0x02, 0x11, 0x16);
  Decode();
  EXPECT_EQ(tables.month.cells.Cell(1, record_col::Time), "01.10.16 ");
  EXPECT_EQ(tables.month.rowTexts.Cell(1, MonthDate), "01.10.16");
  EXPECT_EQ(tables.month.cells.Cell(2, record_col::Time), "1A.02.16 ");
  EXPECT_EQ(tables.month.cells.Cell(3, record_col::Time), "---");
  // The daily record with hour 0xFF also shows "---", yet its row text still gets the date it
  // closes, 01.11.2016.
  EXPECT_EQ(Day(1, record_col::Time), "---");
  EXPECT_EQ(tables.day.rowTexts.Cell(1, DayDate), "01.11.2016");
}

// In the cases below, 0x0010 gives class "3" with code 1 and 0x0068 gives "2" with code 10. 0x0000
// and 0x0C00 give no class, and 0xFFFF gives "---" with code 1000.
TEST_F(RecordTables, FaultClassAndCode) {
  struct Case {
    std::uint16_t faults;
    const char* shown;
    double code;
  };
  const std::vector<Case> cases{
      {0x0041, "4", 1000}, {0x0200, "4", 1000}, {0x0010, "3", 1}, {0x0068, "2", 10},
      {0x0040, "1", 100},  {0x0000, "", 0},     {0x0C00, "", 0},  {0xFFFF, "---", 1000},
  };
  // Each record accounts for a full hour, so no missing-time mark.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Record i runs for 3600 × i seconds, so each record is one hour past the one before it.
    f.Record(kHourly, static_cast<int>(i))
        .U16(record::Faults, cases[i].faults)
        .U32(record::Tall, 3600 * static_cast<std::uint32_t>(i));
  }
  Decode();
  for (std::size_t i = 1; i < cases.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(Hour(row, record_col::Faults), cases[i].shown) << i;
    // Every fault code is 200000000000 plus the code of the fault class.
    EXPECT_EQ(tables.hour.rowValues[row][row_value::FaultCode], 200000000000.0 + cases[i].code) << i;
  }
  // The first row has no period at all, so its time is unaccounted for.
  EXPECT_EQ(Hour(1, record_col::Faults), "4");
  // The first row's value is 200000000000 + 1000000000 + 1000, which is 1000000000 above the other
  // rows' form.
  EXPECT_EQ(tables.hour.rowValues[1][row_value::FaultCode], 201000001000.0);
}

// The report templates read the row values by column (C + position), and
// saved reports keep them there: the positions never move.
static_assert(row_value::TotalQ == 0 && row_value::PeriodQ == 4 && row_value::TotalM1 == 8 && row_value::TotalM2 == 9 &&
              row_value::PeriodM1 == 12 && row_value::PeriodM2 == 13 && row_value::T1 == 16 && row_value::T3 == 18 &&
              row_value::T1Again == 20 && row_value::T3Again == 22 && row_value::P1 == 24 && row_value::P3 == 26 &&
              row_value::Tall == 28 && row_value::Terr == 33 && row_value::DTallCapped == 34 &&
              row_value::DTerr == 39 && row_value::FaultCode == 40 && row_value::Constant1 == 41 &&
              row_value::ReportHours == 42 && row_value::Constant2 == 43 && row_value::Constant5 == 46 &&
              row_value::M2OverM1 == 47 && row_value::M1OverM2 == 48 && row_value::TotalV1 == 50 &&
              row_value::PeriodV1 == 51);

// With unit 2, TotalQ is 12.5 × 3.6 = 45 and PeriodQ is 2.5 × 3.6 = 9. Running times are hours:
// 90000 seconds is 25, and 25 − 2 gives 23. M1OverM2 is 10 − 3.25 = 6.75.
TEST_F(RecordTables, RowValuesForTheExports) {
  f.source.energyUnit = 2;
  f.Record(kDaily, 0)
      .Total(record::Q, 10)
      .Total(record::M1, 100)
      .Total(record::M2, 50)
      .Total(record::V1, 20)
      .U32(record::Tall, 0)
      .U32(record::Terr, 0);
  f.Record(kDaily, 1)
      .Total(record::Q, 12, 0.5f)
      .Total(record::M1, 110)
      .Total(record::M2, 53, 0.25f)
      .Total(record::V1, 30)
      .U16(record::T1, 7012)
      .U16(record::T2, 0xFFFF)
      .U16(record::P3, 600)
      .U32(record::Tall, 90000)
      .U32(record::Terr, 7200)
      .U32(record::Tdt, 3600)
      .U32(record::Tgmax, 1800)
      .U32(record::Tgmin, 900)
      .U16(record::Faults, 0x0004);
  // Row 2 is filled with −7 before decoding, so positions that decoding writes are overwritten and
  // the others show −7.
  ArchiveRow& stale = tables.day.rowValues[2];
  stale.fill(-7);
  Decode();

  const ArchiveRow& v = tables.day.rowValues[2];
  struct Position {
    int k;
    double value;
  };
  using namespace row_value;
  const std::vector<Position> expected{
      {TotalQ, 12.5 * 3.6},
      {PeriodQ, 2.5 * 3.6},
      {TotalM1, 110},
      {TotalM2, 53.25},
      {PeriodM1, 10},
      {PeriodM2, 3.25},
      {T1, 70.12},
      {T1Again, 70.12},
      {T2, -0.01},
      {T2Again, -0.01},
      {P3, 0.6},
      {Tall, 25},
      {TallLessTerr, 23},
      {Tgmin, 0.25},
      {Tgmax, 0.5},
      {Tdt, 1},
      {Terr, 2},
      {DTallCapped, 24},  // dTall capped at a day
      {DTallCappedLessDTerr, 22},
      {DTgmin, 0.25},
      {DTgmax, 0.5},
      {DTdt, 1},
      {DTerr, 2},
      {FaultCode, 200000000001.0},
      {Constant1, 1},
      {Constant2, 2},
      {Constant3, 3},
      {Constant4, 4},
      {Constant5, 5},
      {M2OverM1, -7},  // M1 - M2 >= 0: only M1OverM2 is written
      {M1OverM2, 6.75},
      {TotalV1, 30},
      {PeriodV1, 10},
      {ReportHours, -7},  // positions the pass does not own stay
  };
  for (const auto& p : expected) EXPECT_DOUBLE_EQ(v[p.k], p.value) << "position " << p.k;
  EXPECT_EQ(Day(2, record_col::DTall), "25");  // the table shows the period uncapped
}

// Scheme 4 exchanges the channels: V1 shows V2's period, 103 − 100 = 3, and V2 shows V1's, 11 − 10
// = 1. Masses and totals are exchanged in the same way.
TEST_F(RecordTables, SchemeFourExchangesTheChannels) {
  f.source.schemeCode = 4;
  f.Record(kHourly, 0).Total(record::V1, 10).Total(record::V2, 100).Total(record::M1, 5).Total(record::M2, 50);
  f.Record(kHourly, 1).Total(record::V1, 11).Total(record::V2, 103).Total(record::M1, 7).Total(record::M2, 54);
  Decode();
  EXPECT_EQ(Hour(2, record_col::V1), "3");
  EXPECT_EQ(Hour(2, record_col::V2), "1");
  EXPECT_EQ(Hour(2, record_col::M1), "4");
  EXPECT_EQ(Hour(2, record_col::M2), "2");
  EXPECT_EQ(Hour(2, record_col::TotalV1), "103");
  EXPECT_EQ(Hour(2, record_col::TotalV2), "11");
  EXPECT_EQ(Hour(2, record_col::TotalM1), "54");
  EXPECT_EQ(Hour(2, record_col::TotalM2), "7");
  // The row values follow the exchanged channels, so M1OverM2 is 4 − 2 = 2.
  const ArchiveRow& v = tables.hour.rowValues[2];
  EXPECT_DOUBLE_EQ(v[row_value::TotalM1], 54);
  EXPECT_DOUBLE_EQ(v[row_value::PeriodM1], 4);
  EXPECT_DOUBLE_EQ(v[row_value::M1OverM2], 2);
  EXPECT_DOUBLE_EQ(v[row_value::TotalV1], 103);
  EXPECT_DOUBLE_EQ(v[row_value::PeriodV1], 3);
}

// Kind 0 hides no column, kind 2 hides eight and kind 1 hides twelve. Hidden columns are named by
// their row-0 header, and the hourly table hides the same columns as the monthly one.
TEST_F(RecordTables, FlowmetersHideWhatTheyDoNotMeasure) {
  const std::vector<std::string> flowmeterHidden{"Q",         "V2",        "M2",      "интегр.Q",
                                                 "интегр.V2", "интегр.M2", "инт.Tdt", "dTdt"};
  const std::vector<std::string> variantEHidden{"Q",  "V2",       "M2",        "Т2",        "Tхв",     "P2",
                                                "P3", "интегр.Q", "интегр.V2", "интегр.M2", "инт.Tdt", "dTdt"};
  struct Case {
    int kind;
    std::vector<std::string> hidden;
  };
  for (const Case& c : {Case{0, {}}, Case{2, flowmeterHidden}, Case{1, variantEHidden}}) {
    f.source.kindCode = c.kind;
    Decode();
    std::vector<std::string> hidden;
    for (int col = 0; col < kRecordColumns; ++col) {
      if (!tables.month.columnVisible[col]) hidden.emplace_back(tables.month.cells.Cell(0, col));
    }
    EXPECT_EQ(hidden, c.hidden) << "kind " << c.kind;
    EXPECT_EQ(tables.hour.columnVisible, tables.month.columnVisible);
  }
}

TEST_F(RecordTables, HeadersAndRowCountsPerMode) {
  Decode();
  // With the heat layout there are 1536 hourly, 384 daily, 120 monthly and 4145 event rows, each
  // table with one header row.
  EXPECT_EQ(tables.hour.cells.RowCount(), 1537);
  EXPECT_EQ(tables.day.cells.RowCount(), 385);
  EXPECT_EQ(tables.month.cells.RowCount(), 121);
  EXPECT_EQ(tables.events.RowCount(), 4146);
  EXPECT_EQ(Hour(0, 8), "Т2");
  EXPECT_EQ(Hour(0, 23), "Ошибки");
  // An all-zero record has stored number 0, so it shows "(1)".
  EXPECT_EQ(Day(384, record_col::Number), "384(1)");
  EXPECT_EQ(tables.month.cells.Cell(120, record_col::Number), "120(1)");

  std::vector<std::uint8_t> buffer(kIndicatorArchiveBufferSize, 0);
  ArchiveSource indicator = f.source;
  indicator.store = buffer.data();
  indicator.storeSize = buffer.size();
  // This is system index 2, the third system. Its records are found at 0x10000 + 96 × ring
  // position.
  indicator.layout = ArchiveLayoutOf(true, 2);
  // The first daily record of system 3 carries a number to find it by.
  testing::PutU32(buffer.data() + 0x10000 + 96 * ArchiveRingStart(2, kDaily) + record::Number, 77);
  // The last slot of the hourly ring holds the newest hour; it has a row too.
  testing::RecordBuilder{buffer.data() + 0x10000 + 96 * (ArchiveRingEnd(2, kHourly) - 1)}
      .Stamp(0x09, 0x05, 0x03, 0x16)
      .U32(record::Number, 9000);
  ASSERT_TRUE(DecodeArchives(indicator, tables));
  // The indicator table sizes are the ring sizes 6784, 1344 and 1344 plus a header row; the event
  // table has 8450 rows.
  EXPECT_EQ(tables.hour.cells.RowCount(), 6785);
  EXPECT_EQ(tables.day.cells.RowCount(), 1345);
  EXPECT_EQ(tables.month.cells.RowCount(), 1345);
  EXPECT_EQ(tables.events.RowCount(), 8450);
  EXPECT_EQ(Hour(6768, record_col::Number), "6768(1)");
  // The last hourly slot stores 9000, shown as 9001, and its stamp hour 9 gives the time 9:00.
  EXPECT_EQ(Hour(6784, record_col::Number), "6784(9001)");
  EXPECT_EQ(Hour(6784, record_col::Time), "05.03.2016 9:00:00");
  // Daily row 1 is found at the start of system 3's daily ring, where 77 was stored.
  EXPECT_EQ(Day(1, record_col::Number), "1(78)");
}

TEST(ArchiveLayout, SectionsOfBothModes) {
  // The heat layout does not depend on the system argument. Its four sections lie end to end, so
  // each start is the sum of the sizes before it.
  const ArchiveLayout heat = ArchiveLayoutOf(false, 3);
  EXPECT_EQ(heat.sizes, (std::array<std::size_t, 4>{147456, 36864, 11520, 66304}));
  EXPECT_EQ(heat.starts, (std::array<std::size_t, 4>{0, 147456, 184320, 195840}));
  const ArchiveLayout ind = ArchiveLayoutOf(true, 1);
  // Indicator sections start at 0x10000, plus 96 × 10880 bytes for each system before the chosen
  // one.
  const std::size_t base = 0x10000 + 96 * 10880;
  EXPECT_EQ(ind.sizes, (std::array<std::size_t, 4>{6784 * 96, 1344 * 96, 1344 * 96, 1408 * 96}));
  EXPECT_EQ(ind.starts, (std::array<std::size_t, 4>{base, base + 6784 * 96, base + 8128 * 96, base + 9472 * 96}));
}

// A store of the heat archive's size is too small for the indicator layout: decoding fails and the
// hourly table stays empty. With the heat layout the same store decodes.
TEST(ArchiveLayout, AStoreTooSmallForTheLayoutIsNotRead) {
  std::vector<std::uint8_t> store(kHeatArchiveSize, 0);
  ArchiveSource source;
  source.store = store.data();
  source.storeSize = store.size();
  source.layout = ArchiveLayoutOf(true, 0);
  ArchiveTables tables;
  EXPECT_FALSE(DecodeArchives(source, tables));
  EXPECT_EQ(tables.hour.cells.RowCount(), 0);
  source.layout = ArchiveLayoutOf(false, 0);
  EXPECT_TRUE(DecodeArchives(source, tables));
}

}  // namespace
}  // namespace vudero
