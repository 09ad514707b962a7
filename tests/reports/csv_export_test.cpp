// SPDX-License-Identifier: Apache-2.0
// The CSV text of the archive tables: captions, shown columns only,
// quoting, and the rows past the records left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>

#include "export_fixture.h"
#include "file_size_limit.h"
#include "reports/csv_export.h"

namespace vudero {
namespace {

// Fixture shared by the CSV tests: each test gets a fresh DisplayState whose hourly and event
// tables are filled by hand here, while the daily and monthly tables stay as constructed.
class CsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<DisplayState>();
    // tables_ points into the object owned by state_, so it stays valid only while state_ holds
    // that object.
    tables_ = &state_->archives;
    TextTable& hour = tables_->hour.cells;
    // Row 3 is left empty, and the expected CSV in the first test has no line for it, so unused
    // rows past the records must not be exported.
    hour.Reset(4, kRecordColumns);  // header, two records, an unused row
    for (int col = 0; col < kRecordColumns; ++col) hour.Set(0, col, kRecordHeaders[col]);
    // Clearing every flag first means only Number, Time and V1 count as shown; each other column
    // is treated as hidden.
    tables_->hour.columnVisible.fill(false);
    tables_->hour.columnVisible[record_col::Number] = true;
    tables_->hour.columnVisible[record_col::Time] = true;
    tables_->hour.columnVisible[record_col::V1] = true;
    hour.Set(1, record_col::Number, "1(5)");
    hour.Set(1, record_col::Time, "01.02.2026 9:00:00");
    // Q holds a value but its column is hidden, so the first test proves hidden columns are left
    // out even when they are filled.
    hour.Set(1, record_col::Q, "9.99");  // hidden: stays out
    hour.Set(1, record_col::V1, "12.345");
    hour.Set(2, record_col::Number, "2(6)");
    hour.Set(2, record_col::Time, "01.02.2026 10:00:00");
    // The "---" placeholder is expected back unchanged in the CSV, not as an empty field.
    hour.Set(2, record_col::V1, "---");

    TextTable& events = tables_->events;
    events.Reset(4, kEventColumns);
    // Only the first three event captions are set, and the event test expects exactly these three
    // captions in the header line.
    for (int col = 0; col < 3; ++col) events.Set(0, col, kEventHeaders[col]);
    events.Set(1, event_col::Number, "1");
    events.Set(1, event_col::Time, "03.02.2026 08:15:00");
    // A comma, doubled spaces and Cyrillic in one cell: the expected CSV wraps the field in quotes
    // and keeps the spaces and the UTF-8 bytes as stored.
    events.Set(1, event_col::Text, "Ошибки 0x0003  Нет воды,  G1min");
    events.Set(2, event_col::Number, "2");
    // Row 2 has no time, which gives an empty field; the embedded quote is expected doubled and
    // the newline kept inside one quoted field.
    events.Set(2, event_col::Text, "say \"x\"\nnext");
  }

  std::unique_ptr<DisplayState> state_;
  ArchiveTables* tables_ = nullptr;
};

TEST_F(CsvExportTest, RecordTableHasCaptionsShownColumnsAndOneLinePerRecord) {
  // Only the captions of the three shown columns appear, every line ends with CRLF, and "9:00:00"
  // is expected padded to "09:00:00".
  const std::string expected = std::string(kRecordHeaders[record_col::Number]) + "," +
                               std::string(kRecordHeaders[record_col::Time]) + "," +
                               std::string(kRecordHeaders[record_col::V1]) +
                               "\r\n"
                               "1(5),01.02.2026 09:00:00,12.345\r\n"
                               "2(6),01.02.2026 10:00:00,---\r\n";
  EXPECT_EQ(ArchiveTableCsv(*state_, ArchiveTableKind::Hourly), expected);
}

TEST_F(CsvExportTest, HourlyRowsOfCyclicReadingShowEveryColumn) {
  // With hourTableHoldsHistory set, the visibility flags are ignored: the header has
  // kRecordColumns - 1 commas, and the hidden Q value shows up between the time and V1.
  state_->hourTableHoldsHistory = true;
  const std::string csv = ArchiveTableCsv(*state_, ArchiveTableKind::Hourly);
  const std::string header = csv.substr(0, csv.find("\r\n"));
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), kRecordColumns - 1);
  EXPECT_NE(csv.find("1(5),01.02.2026 09:00:00,9.99,12.345,"), std::string::npos) << csv;
}

TEST_F(CsvExportTest, EventTextsKeepCommasQuotesLineEndsAndCyrillic) {
  const std::string csv = ArchiveTableCsv(*state_, ArchiveTableKind::Events);
  const std::string header = std::string(kEventHeaders[0]) + "," + std::string(kEventHeaders[1]) + "," +
                             std::string(kEventHeaders[2]) + "\r\n";
  EXPECT_EQ(csv, header +
                     "1,03.02.2026 08:15:00,\"Ошибки 0x0003  Нет воды,  G1min\"\r\n"
                     "2,,\"say \"\"x\"\"\nnext\"\r\n");
}

// Every table's date column comes out in one form, whatever the table
// shows; no cell keeps the spaces the table pads it with.
TEST_F(CsvExportTest, CellsAreTrimmedAndDatesTakeOneForm) {
  // Each case gives the table kind, the text stored in the date cell, and the field expected in
  // the CSV for it.
  const struct {
    ArchiveTableKind kind;
    const char* shown;
    const char* csv;
  } cases[] = {
      {ArchiveTableKind::Hourly, "24.11.2026 4:00:00", "24.11.2026 04:00:00"},
      {ArchiveTableKind::Hourly, "02:07:28 17/12/2026", "17.12.2026 02:07:28"},  // rows of cyclic reading
      {ArchiveTableKind::Daily, "24.02.2016 ", "24.02.2016"},
      {ArchiveTableKind::Monthly, "01.12.25 ", "01.12.2025"},
      {ArchiveTableKind::Monthly, "1A.0B.25 ", "1A.0B.25"},  // not a date: as stored
      {ArchiveTableKind::Monthly, "32.13.25 ", "32.13.25"},
      {ArchiveTableKind::Daily, "---", "---"},
      {ArchiveTableKind::Daily, " ", ""},
      {ArchiveTableKind::Events, "09.11.2025 0:00:01", "09.11.2025 00:00:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Event cells live directly in tables_->events, while each record kind keeps its cells inside
    // a table that also carries visibility flags.
    TextTable& cells = c.kind == ArchiveTableKind::Hourly    ? tables_->hour.cells
                       : c.kind == ArchiveTableKind::Daily   ? tables_->day.cells
                       : c.kind == ArchiveTableKind::Monthly ? tables_->month.cells
                                                             : tables_->events;
    // Reset discards what SetUp wrote, so the data part of the CSV holds only row 1 of this case.
    cells.Reset(2, c.kind == ArchiveTableKind::Events ? kEventColumns : kRecordColumns);
    cells.Set(0, 0, "N");
    // The padded "7 " and "  12.5 " cells check that trimming applies to every column, not only to
    // the date.
    cells.Set(1, 0, "7 ");
    cells.Set(1, 1, c.shown);
    cells.Set(1, 2, "  12.5 ");
    // Columns 0 to 2 are shown on all three record tables, so whichever record kind a case picks
    // exports exactly these three fields.
    for (auto* table : {&tables_->hour, &tables_->day, &tables_->month}) {
      table->columnVisible.fill(false);
      table->columnVisible[0] = table->columnVisible[1] = table->columnVisible[2] = true;
    }
    const std::string csv = ArchiveTableCsv(*state_, c.kind);
    // Skipping past the first CRLF drops the caption line, leaving the single data row to compare.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "7," + std::string(c.csv) + ",12.5\r\n");
  }
}

TEST_F(CsvExportTest, TableNeverFilledGivesItsCaptionsOnly) {
  // SetUp never touches the monthly table, so the output is its caption line alone.
  const std::string csv = ArchiveTableCsv(*state_, ArchiveTableKind::Monthly);
  EXPECT_EQ(csv.substr(0, csv.find(',')), kRecordHeaders[0]);
  // The only CRLF sits at the very end, which means no data line follows the captions.
  EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
}

TEST(CsvTableNames, NamesOfTheCommandLine) {
  EXPECT_EQ(ArchiveTableKindByName("hourly"), ArchiveTableKind::Hourly);
  EXPECT_EQ(ArchiveTableKindByName("daily"), ArchiveTableKind::Daily);
  EXPECT_EQ(ArchiveTableKindByName("monthly"), ArchiveTableKind::Monthly);
  EXPECT_EQ(ArchiveTableKindByName("events"), ArchiveTableKind::Events);
  // Names are matched case-sensitively: "Hourly" gives nullopt.
  EXPECT_EQ(ArchiveTableKindByName("Hourly"), std::nullopt);
}

TEST(CsvWrite, UnwritablePathIsReported) {
  auto state = std::make_unique<DisplayState>();
  // A failed write returns the strerror text of the error; success returns an empty string, as the
  // full-disk test asserts.
  EXPECT_EQ(WriteArchiveTableCsv(*state, ArchiveTableKind::Daily, "/nonexistent-dir/x.csv"), std::strerror(ENOENT));
}

// A CSV written over an earlier one on a full disk: the earlier file stays
// whole and no piece of the new one is left beside it.
TEST_F(CsvExportTest, AFullDiskKeepsThePreviousCsv) {
  // ScratchDir removes and recreates a directory named after the process and the test, so earlier
  // runs leave nothing behind in it.
  const auto dir = testing::ScratchDir("vudero-csv-");
  const std::string path = (dir / "hourly.csv").string();
  ASSERT_EQ(WriteArchiveTableCsv(*state_, ArchiveTableKind::Hourly, path), "");
  const std::string previous = testing::ReadFileBytes(path);

  TextTable& hour = tables_->hour.cells;
  // 399 filled rows make the new CSV larger than previous.size() + 10 bytes, so the write must run
  // into the limit below.
  hour.Reset(400, kRecordColumns);
  for (int row = 1; row < 400; ++row) hour.Set(row, record_col::Time, "01.02.2026 13:00");
  {
    // The scope ends the lowered limit before the file is read back; the expected error is EFBIG.
    testing::FileSizeLimit diskFull(previous.size() + 10);
    EXPECT_EQ(WriteArchiveTableCsv(*state_, ArchiveTableKind::Hourly, path), std::strerror(EFBIG));
  }
  EXPECT_EQ(testing::ReadFileBytes(path), previous);
  // Exactly one entry: no temporary or partial file is left beside hourly.csv.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vudero
