// SPDX-License-Identifier: Apache-2.0
// The whole chain through the executables: the simulator on TCP, a CLI read
// saved to a data file, the file opened as the program opens it, and the
// CLI export compared with the program's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../cli/process.h"
#include "../reports/export_fixture.h"
#include "../reports/report_reader.h"
#include "cli/device_read.h"
#include "display/display_pass.h"
#include "reports/data_files.h"
#include "reports/report_dates.h"
#include "reports/txt_export.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::ClosedPort;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::SimulatorProcess;

// The display pass over the images, as after opening a file or a read.
DisplayState Display(DeviceImages& images, int unit = 1) {
  DisplaySettings settings;
  settings.energyUnit = unit;
  DisplayState state = InitialDisplayState();
  RunDisplayPass(images, settings, DisplayInputs{}, state);
  return state;
}

void ExpectSameTable(const TextTable& a, const TextTable& b, const char* name) {
  ASSERT_EQ(a.RowCount(), b.RowCount()) << name;
  ASSERT_EQ(a.ColumnCount(), b.ColumnCount()) << name;
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.ColumnCount(); ++c)
      ASSERT_EQ(a.Cell(r, c), b.Cell(r, c)) << name << " row " << r << " column " << c;
}

// Everything the window would show: every control, the four tables, the name.
void ExpectSameDisplay(const DisplayState& a, const DisplayState& b) {
  EXPECT_EQ(a.deviceName, b.deviceName);
  EXPECT_EQ(a.controls.size(), b.controls.size());
  for (const auto& [name, value] : a.controls) {
    const auto it = b.controls.find(name);
    ASSERT_NE(it, b.controls.end()) << name;
    EXPECT_EQ(value.text, it->second.text) << name;
    EXPECT_EQ(value.itemIndex, it->second.itemIndex) << name;
    EXPECT_EQ(value.checked, it->second.checked) << name;
    EXPECT_EQ(value.visible, it->second.visible) << name;
  }
  ExpectSameTable(a.archives.hour.cells, b.archives.hour.cells, "hourly");
  ExpectSameTable(a.archives.day.cells, b.archives.day.cells, "daily");
  ExpectSameTable(a.archives.month.cells, b.archives.month.cells, "monthly");
  ExpectSameTable(a.archives.events, b.archives.events, "events");
}

LinkOptions SimulatorLink(const SimulatorProcess& sim, int address) {
  LinkOptions link;
  link.target = LinkTarget{TcpPeer{"127.0.0.1", sim.Port()}, address};
  link.timing = TimingProfile::Fast();
  return link;
}

class CliChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::ScratchDir("vudero-e2e-");
    fs::create_directories(dir_ / "cli-out");
    fs::create_directories(dir_ / "program");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& leaf) const { return (dir_ / leaf).string(); }
  // A heat meter's archives read by the CLI into `file`, then opened as the program opens it.
  std::unique_ptr<DeviceImages> ReadArchiveFile(const SimulatorProcess& sim, const std::string& file) {
    const auto read = RunCli(
        {"read", "--tcp", sim.HostPort(), "--address", "1", "--archive", "--save", file, "--timing", "fast"}, dir_);
    EXPECT_EQ(read.exitCode, 0) << read.err;
    auto images = std::make_unique<DeviceImages>();
    EXPECT_TRUE(LoadDataFile(Path(file), *images).loaded);
    return images;
  }

  fs::path dir_;
};

TEST_F(CliChainTest, HeatMeterReadSavedOpensAndExportsAsTheProgramDoes) {
  SimulatorProcess sim({"--device", "heat"});
  const auto read = RunCli({"read", "--tcp", sim.HostPort(), "--address", "1", "--archive", "--save", "k1.qvd",
                            "--trace", "trace.txt", "--timing", "fast"},
                           dir_);
  ASSERT_EQ(read.exitCode, 0) << read.err;
  ASSERT_EQ(fs::file_size(dir_ / "k1.qvd"), kHeatFileSize);
  EXPECT_GT(fs::file_size(dir_ / "trace.txt"), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "test.txt"));  // the trace went where it was asked to

  // The saved file shows what a direct read of the same device shows.
  auto opened = std::make_unique<DeviceImages>();
  const LoadResult loaded = LoadDataFile(Path("k1.qvd"), *opened);
  ASSERT_TRUE(loaded.loaded) << loaded.caption;
  const DisplayState fromFile = Display(*opened);
  ASSERT_TRUE(fromFile.exportNow);

  DataModule direct(TimingProfile::Fast(), Path("direct-trace.txt"));
  ASSERT_EQ(ReadHeatMeter(direct, SimulatorLink(sim, 1), true), "");
  const DisplayState fromDevice = Display(direct.images);
  // Configuration and identity do not move between two reads; the daily and
  // monthly archives only at midnight.
  for (const ControlName& control :
       {ctl::Du1, ctl::Du2, ctl::RxSpinEditG1max, ctl::RxSpinEditG1min, ctl::RxSpinEditG2max, ctl::Shema,
        ctl::LabeledEditZavNum, ctl::PanelVersion, ctl::CB_Addr})
    EXPECT_EQ(fromFile.Text(control), fromDevice.Text(control)) << control.name;
  EXPECT_EQ(fromFile.deviceName, fromDevice.deviceName);
  ExpectSameTable(fromFile.archives.day.cells, fromDevice.archives.day.cells, "daily");
  ExpectSameTable(fromFile.archives.month.cells, fromDevice.archives.month.cells, "monthly");

  // The CLI's "out.txt" is byte for byte the program's after opening the file.
  const auto exported = RunCli({"export", "k1.qvd", "--unit", "2", "--out", Path("cli-out")}, dir_);
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  auto again = std::make_unique<DeviceImages>();
  ASSERT_TRUE(LoadDataFile(Path("k1.qvd"), *again).loaded);
  const DisplayState inGj = Display(*again, 2);
  WriteInterchangeFiles(inGj, again->configImage, {Path("program"), Path("program")});
  const std::string cliOut = ReadFileBytes(dir_ / "cli-out" / "out.txt");
  EXPECT_EQ(cliOut, ReadFileBytes(dir_ / "program" / "out.txt"));
  EXPECT_TRUE(cliOut.starts_with("[0]\r\nDate=")) << cliOut.substr(0, 200);
  EXPECT_NE(cliOut.find("\r\n\r\n\r\n[1]\r\n\r\nRecType=H\r\nDateTime="), std::string::npos);
  EXPECT_NE(cliOut.find("RecType=D\r\n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir_ / "cli-out" / "out.txt.log"), "log start\r\nlog end done\r\n");
}

// A monthly report run from a script: the daily rows of the file's days
// from the first to the fifth of the table, as the window's selection would give them.
TEST_F(CliChainTest, DailyReportFromASavedRead) {
  SimulatorProcess sim({"--device", "heat"});
  const auto images = ReadArchiveFile(sim, "k1.qvd");
  const DisplayState state = Display(*images, 2);
  const TextTable& days = state.archives.day.rowTexts;
  const std::string first(days.Cell(1, DayDate));
  const std::string fifth(days.Cell(5, DayDate));

  const auto report = RunCli({"report", "k1.qvd", "--kind", "daily", "--from", first, "--to", fifth, "--unit", "2",
                              "--out", Path("r.xlsx"), "--abonent", "Абонент 5", "--site", "ул. Садовая, 2"},
                             dir_);
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const auto read = testing::ReadWithOpenpyxl(Path("r.xlsx"));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.Data("B10"), "Абонент 5");
  EXPECT_EQ(read.Data("B11"), "ул. Садовая, 2");
  EXPECT_EQ(read.Data("V6"), "ГДж");
  for (int row = 1; row <= 5; ++row) {
    const std::string sheetRow = std::to_string(14 + row);
    EXPECT_EQ(read.Data("A" + sheetRow), days.Cell(row, DayDate)) << row;
    EXPECT_DOUBLE_EQ(read.Number("G" + sheetRow), state.archives.day.rowValues[row][row_value::PeriodQ]) << row;
  }
  EXPECT_EQ(read.data.count("A20"), 0u);

  // A report that cannot be written says so, not in the window's words.
  const auto unwritten = RunCli(
      {"report", "k1.qvd", "--kind", "daily", "--from", first, "--to", fifth, "--out", Path("no/such/r.xlsx")}, dir_);
  EXPECT_EQ(unwritten.exitCode, 1);
  EXPECT_NE(unwritten.err.find("vudero-cli: cannot write " + Path("no/such/r.xlsx") + ": output folder " +
                               Path("no/such") + " does not exist\n"),
            std::string::npos)
      << unwritten.err;
}

// The moment the hour of an hourly row ends; nothing for a row without one.
std::optional<ArchiveTime> HourEnd(const ArchiveRecordTable& table, int row) {
  return ParseReportDate(std::string(table.rowTexts.Cell(row, HourEndDate)) + " " +
                         std::string(table.rowTexts.Cell(row, HourEndTime)));
}

// Every record of the table that closes an hour of `day` fills that hour's
// row with its period's energy, the other hours are gaps, and the report's
// energy is the sum of those periods.
void ExpectEveryHourPlaced(const testing::ReadReport& read, const ArchiveRecordTable& table, ArchiveTime day) {
  std::vector<std::optional<double>> slots(24);
  for (int row = 1; row < table.rowTexts.RowCount(); ++row) {
    const auto end = HourEnd(table, row);
    if (!end || *end <= day || *end > day + std::chrono::days{1}) continue;
    slots[static_cast<std::size_t>((*end - day) / std::chrono::hours{1} - 1)] =
        table.rowValues[row][row_value::PeriodQ];
  }
  double tableSum = 0, reportSum = 0;
  int records = 0;
  for (int slot = 0; slot < 24; ++slot) {
    const std::string cell = "G" + std::to_string(15 + slot);
    if (!slots[slot]) {
      EXPECT_EQ(read.data.count(cell), 0u) << cell;
      continue;
    }
    ++records;
    tableSum += *slots[slot];
    reportSum += read.Number(cell);
    EXPECT_DOUBLE_EQ(read.Number(cell), *slots[slot]) << cell;
  }
  EXPECT_GT(records, 0);
  EXPECT_NEAR(reportSum, tableSum, 1e-9);
  EXPECT_EQ(read.data.count("B12"), 0u);  // nothing left out
}

// Reports of a full heat meter read: the ring's oldest day, the day that
// runs across the ring's physical end, and a daily span across it.
TEST_F(CliChainTest, ReportsPlaceEveryRecordWhateverTheRingPosition) {
  SimulatorProcess sim({"--device", "heat", "--seed", "7"});
  const auto images = ReadArchiveFile(sim, "k7.qvd");
  const DisplayState state = Display(*images);
  const ArchiveRecordTable& hours = state.archives.hour;
  const int lastRow = hours.rowTexts.RowCount() - 1;

  int oldest = 0;
  for (int row = 1; row <= lastRow; ++row) {
    const auto end = HourEnd(hours, row);
    if (end && (oldest == 0 || *end < *HourEnd(hours, oldest))) oldest = row;
  }
  ASSERT_NE(oldest, 0);
  ASSERT_TRUE(HourEnd(hours, 1) && HourEnd(hours, lastRow));
  ASSERT_EQ(*HourEnd(hours, 1) - *HourEnd(hours, lastRow), std::chrono::hours{1}) << "the ring has wrapped";
  for (const int row : {oldest, lastRow}) {
    const std::string day(hours.rowTexts.Cell(row, HourStartDate));
    SCOPED_TRACE(day);
    const auto report = RunCli({"report", "k7.qvd", "--kind", "hourly", "--from", day, "--out", Path("h.xlsx")}, dir_);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const auto read = testing::ReadWithOpenpyxl(Path("h.xlsx"));
    ASSERT_TRUE(read.ok);
    ExpectEveryHourPlaced(read, hours, *ParseReportDate(day));
    fs::remove(dir_ / "h.xlsx");
  }

  // Days from before the ring's last slot to after its first.
  const ArchiveRecordTable& days = state.archives.day;
  const int lastDay = days.rowTexts.RowCount() - 1;
  const std::string from(days.rowTexts.Cell(lastDay - 4, DayDate));
  const std::string to(days.rowTexts.Cell(10, DayDate));
  const auto report =
      RunCli({"report", "k7.qvd", "--kind", "daily", "--from", from, "--to", to, "--out", Path("d.xlsx")}, dir_);
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const auto read = testing::ReadWithOpenpyxl(Path("d.xlsx"));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.Data("A8"), from);
  EXPECT_EQ(read.Data("D8"), to);
  std::vector<int> rows;
  for (int row = lastDay - 4; row <= lastDay; ++row) rows.push_back(row);
  for (int row = 1; row <= 10; ++row) rows.push_back(row);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string sheetRow = std::to_string(15 + i);
    EXPECT_EQ(read.Data("A" + sheetRow), days.rowTexts.Cell(rows[i], DayDate)) << sheetRow;
    EXPECT_DOUBLE_EQ(read.Number("G" + sheetRow), days.rowValues[rows[i]][4]) << sheetRow;
  }
  EXPECT_EQ(read.data.count("AR" + std::to_string(15 + rows.size())), 0u);
}

// A partial indicator read: its oldest record stands alone, and still every
// hour read fills its row.
TEST_F(CliChainTest, ReportOfAPartialIndicatorReadPlacesEveryHourRead) {
  SimulatorProcess sim({"--device", "indicator", "--systems", "1"});
  ASSERT_EQ(RunCli({"read-indicator", "--tcp", sim.HostPort(), "--address", "65", "--hours", "2", "--systems", "1",
                    "--save", "ind.bin", "--timing", "fast"},
                   dir_)
                .exitCode,
            0);
  auto images = std::make_unique<DeviceImages>();
  ASSERT_TRUE(LoadDataFile(Path("ind.bin"), *images).loaded);
  const DisplayState state = Display(*images);
  const ArchiveRecordTable& hours = state.archives.hour;
  std::optional<ArchiveTime> oldestEnd;
  for (int row = 1; row < hours.rowTexts.RowCount(); ++row) {
    const auto end = HourEnd(hours, row);
    if (end && (!oldestEnd || *end < *oldestEnd)) oldestEnd = end;
  }
  ASSERT_TRUE(oldestEnd);
  // The day the oldest hour read belongs to, and the day after it.
  const ArchiveTime firstDay = std::chrono::floor<std::chrono::days>(*oldestEnd - std::chrono::hours{1});
  for (const ArchiveTime day : {firstDay, firstDay + std::chrono::days{1}}) {
    const std::string text(ShortDateText(day).view());
    SCOPED_TRACE(text);
    const auto report =
        RunCli({"report", "ind.bin", "--kind", "hourly", "--from", text, "--out", Path("h.xlsx")}, dir_);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const auto read = testing::ReadWithOpenpyxl(Path("h.xlsx"));
    ASSERT_TRUE(read.ok);
    ExpectEveryHourPlaced(read, hours, day);
    fs::remove(dir_ / "h.xlsx");
  }
}

TEST_F(CliChainTest, IndicatorReadSavedAsFlashFileAndExportedPerSystem) {
  SimulatorProcess sim({"--device", "indicator", "--systems", "2"});
  const auto read = RunCli({"read-indicator", "--tcp", sim.HostPort(), "--address", "65", "--hours", "1", "--days", "3",
                            "--systems", "1,2", "--save", "ind.bin", "--timing", "fast"},
                           dir_);
  ASSERT_EQ(read.exitCode, 0) << read.err;
  ASSERT_EQ(fs::file_size(dir_ / "ind.bin"), kFlashFileSize);
  EXPECT_TRUE(fs::exists(dir_ / "test.txt"));  // the default trace, in the folder the CLI ran in

  // Each system exports its own image, as the system buttons show it.
  auto images = std::make_unique<DeviceImages>();
  ASSERT_TRUE(LoadDataFile(Path("ind.bin"), *images).loaded);
  for (int system : {1, 2}) {
    fs::remove_all(dir_ / "cli-out");
    fs::create_directories(dir_ / "cli-out");
    const auto exported =
        RunCli({"export", "ind.bin", "--system", std::to_string(system), "--out", Path("cli-out")}, dir_);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    images->selectedSystem = system - 1;
    const DisplayState state = Display(*images);
    WriteInterchangeFiles(state, images->configImage, {Path("program"), Path("program")});
    const std::string cliOut = ReadFileBytes(dir_ / "cli-out" / "out.txt");
    EXPECT_EQ(cliOut, ReadFileBytes(dir_ / "program" / "out.txt")) << "system " << system;
    EXPECT_NE(cliOut.find("RecType=H\r\n"), std::string::npos) << "system " << system;
    EXPECT_NE(cliOut.find("RecType=D\r\n"), std::string::npos) << "system " << system;

    // The daily report of the system's first day read, with its own serial number and values.
    const ArchiveRecordTable& days = state.archives.day;
    int row = 1;
    while (row < days.rowTexts.RowCount() && days.rowTexts.Cell(row, DayDate).empty()) ++row;
    ASSERT_LT(row, days.rowTexts.RowCount()) << "system " << system;
    const std::string day(days.rowTexts.Cell(row, DayDate));
    const std::string report = Path("report" + std::to_string(system) + ".xlsx");
    const auto reported = RunCli({"report", "ind.bin", "--system", std::to_string(system), "--kind", "daily", "--from",
                                  day, "--to", day, "--out", report},
                                 dir_);
    ASSERT_EQ(reported.exitCode, 0) << reported.err;
    const auto sheet = testing::ReadWithOpenpyxl(report);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.Number("B2"), std::stod(std::string(state.Text(ctl::LabeledEditZavNum)))) << "system " << system;
    EXPECT_EQ(sheet.Data("A15"), day);
    EXPECT_DOUBLE_EQ(sheet.Number("G15"), days.rowValues[row][row_value::PeriodQ]) << "system " << system;
  }
}

TEST_F(CliChainTest, SaveThenOpenShowsTheSameInBothModes) {
  {
    SimulatorProcess sim({"--device", "heat"});
    DataModule read(TimingProfile::Fast(), Path("trace.txt"));
    ASSERT_EQ(ReadHeatMeter(read, SimulatorLink(sim, 1), true), "");
    const DisplayState shown = Display(read.images);
    ASSERT_TRUE(SaveDataFile(Path("k1.qvd"), read.images).ok);

    auto opened = std::make_unique<DeviceImages>();
    ASSERT_TRUE(LoadDataFile(Path("k1.qvd"), *opened).loaded);
    EXPECT_EQ(opened->configImage, read.images.configImage);
    EXPECT_EQ(opened->heatArchiveStore, read.images.heatArchiveStore);
    SCOPED_TRACE("heat meter");
    ExpectSameDisplay(Display(*opened), shown);
  }
  {
    SimulatorProcess sim({"--device", "indicator", "--systems", "2"});
    DataModule read(TimingProfile::Fast(), Path("trace.txt"));
    ArchiveSpanSettings span;
    span.records = {48, 5, 2, 20};
    span.systemOn = {1, 1, 0, 0, 0, 0};
    ASSERT_EQ(ReadIndicatorArchive(read, SimulatorLink(sim, 65), span), "");
    ASSERT_TRUE(SaveDataFile(Path("ind.bin"), read.images).ok);
    auto opened = std::make_unique<DeviceImages>();
    ASSERT_TRUE(LoadDataFile(Path("ind.bin"), *opened).loaded);
    for (int system : {0, 1}) {
      SCOPED_TRACE("indicator system " + std::to_string(system + 1));
      read.images.selectedSystem = opened->selectedSystem = system;
      const DisplayState shown = Display(read.images);
      ExpectSameDisplay(Display(*opened), shown);
      EXPECT_EQ(opened->configImage, read.images.configImage);
    }
  }
}

TEST_F(CliChainTest, ReadFailureIsReportedAndSavesNothing) {
  const auto read = RunCli({"read", "--tcp", "127.0.0.1:" + std::to_string(ClosedPort()), "--address", "1", "--save",
                            "k1.qvd", "--timing", "fast"},
                           dir_);
  EXPECT_EQ(read.exitCode, 1);
  EXPECT_NE(read.err.find("vudero-cli: read failed ("), std::string::npos) << read.err;
  EXPECT_NE(read.err.find(": в соединении отказано"), std::string::npos) << read.err;
  EXPECT_FALSE(fs::exists(dir_ / "k1.qvd"));
}

// Found before the read begins, not after it.
TEST_F(CliChainTest, SaveFailureIsReported) {
  SimulatorProcess sim({"--device", "heat"});
  const auto read = RunCli(
      {"read", "--tcp", sim.HostPort(), "--address", "1", "--save", Path("no/such/k1.qvd"), "--timing", "fast"}, dir_);
  EXPECT_EQ(read.exitCode, 1);
  EXPECT_NE(read.err.find("vudero-cli: cannot write " + Path("no/such/k1.qvd") + ": output folder " + Path("no/such") +
                          " does not exist\n"),
            std::string::npos)
      << read.err;
}

// A trace that cannot be created is said on standard error; the read goes on.
TEST_F(CliChainTest, TraceThatCannotBeWrittenIsWarnedOf) {
  SimulatorProcess sim({"--device", "heat"});
  const std::string trace = Path("no/such/trace.txt");
  const auto read = RunCli(
      {"read", "--tcp", sim.HostPort(), "--address", "1", "--save", "k1.qvd", "--trace", trace, "--timing", "fast"},
      dir_);
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_NE(read.err.find("vudero-cli: warning: cannot write the trace " + trace + ": No such file or directory\n"),
            std::string::npos)
      << read.err;
  EXPECT_EQ(fs::file_size(dir_ / "k1.qvd"), kHeatFileSize);
}

}  // namespace
}  // namespace vudero
