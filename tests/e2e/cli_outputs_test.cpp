// SPDX-License-Identifier: Apache-2.0
// The CLI's outputs for other programs, checked with parsers that are not
// ours (python's csv and json modules) against what the display pass
// computes for the same file, and the address scan against the simulator.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../cli/process.h"
#include "../reports/export_fixture.h"
#include "display/display_pass.h"
#include "reports/data_files.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::RunCli;
using testing::RunProgram;
using testing::SimulatorProcess;

// A fresh initial state and one pass with default settings and inputs. This is what the CLI
// outputs are compared against.
DisplayState Display(DeviceImages& images) {
  DisplayState state = InitialDisplayState();
  RunDisplayPass(images, DisplaySettings{}, DisplayInputs{}, state);
  return state;
}

// A table cell as CSV holds it: without the spaces around it.
std::string Trimmed(std::string_view cell) {
  // An empty or all-space cell gives an empty string. For "  12.5 ", first is 2 and the last
  // non-space is at 5, so the substring is 4 characters long: "12.5".
  const auto first = cell.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(cell.substr(first, cell.find_last_not_of(' ') + 1 - first));
}

// Python re-reads a CSV file and prints its rows as one JSON array.
constexpr char kCsvToJson[] =
    "import csv, json, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    print(json.dumps(list(csv.reader(f))))\n";
// Python parses a JSON document strictly and prints it again.
constexpr char kJsonCheck[] =
    "import json, sys\n"
    "print(json.dumps(json.loads(sys.stdin.read() if len(sys.argv) < 2 else open(sys.argv[1], "
    "encoding='utf-8').read())))\n";

// The suite's tests share one folder and one saved heat-meter read, made once in SetUpTestSuite.
class CliOutputsTest : public ::testing::Test {
 protected:
  // The folder name carries the process id so concurrent runs do not share files. Anything left
  // under that name is removed before the read.
  static void SetUpTestSuite() {
    // One archive read serves every test of the suite.
    dir_ = new fs::path(fs::temp_directory_path() / ("vudero-outputs-" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
    // This simulator lives only for the setup's single read; afterwards only k1.qvd remains. Tests
    // that need a live device start their own.
    SimulatorProcess sim({"--device", "heat"});
    const auto read = RunCli({"read", "--tcp", sim.HostPort(), "--address", "1", "--archive", "--save", "k1.qvd",
                              "--trace", "trace.txt", "--timing", "fast"},
                             *dir_);
    // A failed assertion here only returns from the setup, so the tests that follow then fail on
    // the missing k1.qvd.
    ASSERT_EQ(read.exitCode, 0) << read.err;
  }
  // Removes the folder with every file the tests wrote, then frees the path.
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }

  static std::string Path(const std::string& leaf) { return (*dir_ / leaf).string(); }
  // Runs VUDERO_PYTHON3 with "-c", the script and its arguments, in the shared folder. The
  // script's stdout must be JSON; json::parse throws otherwise, which fails the test.
  static json Python(const char* script, const std::vector<std::string>& args) {
    std::vector<std::string> all{"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = RunProgram(VUDERO_PYTHON3, all, *dir_);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out);
  }
  // Each call loads k1.qvd into fresh images, so a test's display pass cannot see another test's
  // changes.
  std::unique_ptr<DeviceImages> Opened() const {
    auto images = std::make_unique<DeviceImages>();
    EXPECT_TRUE(LoadDataFile(Path("k1.qvd"), *images).loaded);
    return images;
  }

  // A pointer, because it is set and freed by the static suite hooks. It is null until
  // SetUpTestSuite runs.
  static fs::path* dir_;
};

fs::path* CliOutputsTest::dir_ = nullptr;

// Each record table's CSV holds the table's cells without their padding,
// its dates in the one documented form.
TEST_F(CliOutputsTest, RecordCsvReadsBackAsTheTableShowsIt) {
  auto images = Opened();
  const DisplayState state = Display(*images);
  // Indexed by kind. Hourly times carry a time of day, while daily and monthly carry a date only;
  // each form also accepts "---" or an empty cell.
  const std::regex dateForm[] = {std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d|---|)"),
                                 std::regex(R"(\d\d\.\d\d\.\d{4}|---|)"), std::regex(R"(\d\d\.\d\d\.\d{4}|---|)")};
  const ArchiveRecordTable* tables[] = {&state.archives.hour, &state.archives.day, &state.archives.month};
  const char* names[] = {"hourly", "daily", "monthly"};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(names[kind]);
    const std::string csv = Path(std::string(names[kind]) + ".csv");
    const auto exported = RunCli({"export", "k1.qvd", "--csv", names[kind], "--out", csv}, *dir_);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Python's csv module rereads the file, so quoting and separators are checked by a parser
    // other than the exporter's.
    const json rows = Python(kCsvToJson, {csv});
    // The simulator's cleared monthly records have no number of their own.
    EXPECT_EQ(testing::ReadFileBytes(csv).find("(4294967296)"), std::string::npos);

    const ArchiveRecordTable& table = *tables[kind];
    std::vector<int> shown;
    // The CSV holds only the visible columns, in table order. `shown` maps each CSV column back to
    // its table column.
    for (int col = 0; col < kRecordColumns; ++col)
      if (table.columnVisible[static_cast<std::size_t>(col)]) shown.push_back(col);
    ASSERT_GT(table.cells.RowCount(), 2);
    // The CSV row count includes the header row, as the table's row 0 does.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(table.cells.RowCount()));
    EXPECT_EQ(rows[0][0], std::string(kRecordHeaders[0]));
    for (int row = 1; row < table.cells.RowCount(); ++row) {
      ASSERT_EQ(rows[row].size(), shown.size()) << "row " << row;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string cell = rows[row][i].get<std::string>();
        // Time cells are checked against their form only, since the CSV writes dates in its own
        // form rather than the table's text.
        if (shown[i] == record_col::Time) {
          ASSERT_TRUE(std::regex_match(cell, dateForm[kind])) << "row " << row << ": \"" << cell << "\"";
        } else {
          ASSERT_EQ(cell, Trimmed(table.cells.Cell(row, shown[i]))) << "row " << row << " column " << shown[i];
        }
      }
    }
  }
}

TEST_F(CliOutputsTest, EventCsvKeepsCyrillicTexts) {
  const auto exported = RunCli({"export", "k1.qvd", "--csv", "events", "--out", Path("events.csv")}, *dir_);
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const json rows = Python(kCsvToJson, {Path("events.csv")});

  auto images = Opened();
  const TextTable& events = Display(*images).archives.events;
  ASSERT_GE(rows.size(), 2u);
  ASSERT_EQ(rows[0][2], std::string(kEventHeaders[2]));
  int cyrillic = 0;
  for (std::size_t row = 1; row < rows.size(); ++row) {
    const std::string text = rows[row][2].get<std::string>();
    // The text column is compared with the display's event texts with their padding trimmed, row
    // for row.
    EXPECT_EQ(text, Trimmed(events.Cell(static_cast<int>(row), event_col::Text))) << "row " << row;
    // Cyrillic letters are two bytes from 0xD0 or 0xD1 in UTF-8.
    if (text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos) ++cyrillic;
  }
  // At least one text must carry Cyrillic, so the comparison above actually exercises UTF-8
  // output.
  EXPECT_GT(cyrillic, 0);
}

TEST_F(CliOutputsTest, ShowJsonHoldsWhatTheDisplayShows) {
  const auto shown = RunCli({"show", "k1.qvd", "--json"}, *dir_);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const fs::path file = *dir_ / "show.json";
  { std::ofstream(file, std::ios::binary) << shown.out; }
  // The output goes through a file, because kJsonCheck reads a file when given an argument.
  // Python's strict parser rejects any invalid JSON before the fields are compared.
  const json doc = Python(kJsonCheck, {file.string()});

  auto images = Opened();
  const DisplayState state = Display(*images);
  EXPECT_EQ(doc["format"], 2);
  EXPECT_EQ(doc["hasDeviceData"], true);
  EXPECT_EQ(doc["device"]["name"], state.deviceName);
  EXPECT_EQ(doc["device"]["serialNumber"], state.Text(ctl::LabeledEditZavNum));
  EXPECT_EQ(doc["device"]["softwareVersion"], state.Text(ctl::RxLabelTitulPO));
  EXPECT_EQ(doc["clock"]["device"]["text"], state.Text(ctl::GroupBox20));
  const struct {
    const char* key;
    ControlName control;
    const char* unit;
  } values[] = {{"G1Volume", ctl::LabeledEditG1v, "м3/ч"},
                {"Q_Gcal", ctl::LabeledEditQ2, "Гкал"},
                {"t1", ctl::LabeledEditT1, "°C"},
                {"P1", ctl::LabeledEditP1, "МПа"},
                {"V1", ctl::LabeledEditV1, "м3"}};
  for (const auto& v : values) {
    const json& entry = doc["current"][v.key];
    EXPECT_EQ(entry["text"], state.Text(v.control)) << v.key;
    EXPECT_EQ(entry["unit"], v.unit) << v.key;
    // The numeric value must equal the displayed text parsed as a number, so text and value cannot
    // disagree.
    EXPECT_DOUBLE_EQ(entry["value"].get<double>(), std::stod(std::string(state.Text(v.control)))) << v.key;
  }
  EXPECT_EQ(doc["faults"]["code"], state.Text(ctl::Errors));
  EXPECT_EQ(doc["faults"]["texts"], json(state.faultItems));
  EXPECT_EQ(doc["configuration"]["fields"]["RxSpinEditG1max"]["text"], state.Text(ctl::RxSpinEditG1max));
  EXPECT_EQ(doc["configuration"]["Du1"]["text"], state.Text(ctl::Du1));
}

TEST_F(CliOutputsTest, ReadJsonIsTheSameDocumentAsTheSavedFileShows) {
  // A separate flowmeter simulator, so the shared heat-meter file is left alone.
  SimulatorProcess sim({"--device", "flow-e"});
  const auto read = RunCli({"read", "--tcp", sim.HostPort(), "--address", "1", "--json", "--save", "f.qvd", "--trace",
                            "trace.txt", "--timing", "fast"},
                           *dir_);
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const auto shown = RunCli({"show", "f.qvd", "--json"}, *dir_);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  json fromRead = json::parse(read.out);
  json fromFile = json::parse(shown.out);
  // Only the computer's side of the clock moves between the two runs.
  fromRead.erase("clock");
  fromFile.erase("clock");
  EXPECT_EQ(fromRead, fromFile);
  EXPECT_EQ(fromRead["device"]["name"], "ПТК-21.21(Э)");
}

// A line of a pseudo-terminal pair that nobody answers on.
class SilentPty {
 public:
  // grantpt and unlockpt make the secondary side openable by name. Nothing ever reads or writes
  // the primary descriptor, so a device opened at Name() never gets an answer.
  SilentPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    name_ = ::ptsname(master_);
  }
  // Closing the primary side ends the pair.
  ~SilentPty() { ::close(master_); }
  const std::string& Name() const { return name_; }

 private:
  int master_ = -1;
  std::string name_;
};

class ScanTest : public ::testing::Test {
 protected:
  // Each test gets its own scratch folder, removed in TearDown.
  void SetUp() override { dir_ = testing::ScratchDir("vudero-scan-"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ScanTest, SimulatorFoundAtItsAddressOverTcpAndPty) {
  const std::string pty = (dir_ / "sim-pty").string();
  struct Case {
    const char* device;
    const char* address;
    const char* kind;
    bool overPty;
  } cases[] = {{"heat", "17", "ВРТ", false}, {"flow-p", "9", "ПТК-21.21(П)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    const std::vector<std::string> simArgs{"--device", c.device, "--address", c.address};
    // The pty case hands the simulator a path at which it serves a serial line. The scan then
    // opens that same path with --serial.
    std::unique_ptr<SimulatorProcess> sim =
        c.overPty ? std::make_unique<SimulatorProcess>(simArgs, pty) : std::make_unique<SimulatorProcess>(simArgs);
    // The range 5..20 holds both cases' addresses (17 and 9) and starts at 5, which never answers.
    std::vector<std::string> args{"scan", "--first", "5", "--last", "20"};
    if (c.overPty) {
      args.insert(args.end(), {"--serial", pty, "--baud", "9600"});
    } else {
      args.insert(args.end(), {"--tcp", sim->HostPort()});
    }
    const auto scan = RunCli(args, dir_);
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    // One line: the simulator's address, kind and serial number, which
    // `show` of a read of the same simulator names too.
    EXPECT_EQ(std::count(scan.out.begin(), scan.out.end(), '\n'), 1) << scan.out;
    EXPECT_TRUE(scan.out.starts_with(std::string("address=") + c.address + " kind=" + c.kind + " serial=")) << scan.out;
    // Per-address progress goes to stderr, so stdout holds only the found devices.
    EXPECT_NE(scan.err.find(std::string("scan: address ") + c.address + " of 5..20: answered"), std::string::npos);
    EXPECT_NE(scan.err.find("scan: address 5 of 5..20: no answer"), std::string::npos);

    // Only the TCP case is read again, since the read below uses --tcp.
    if (!c.overPty) {
      const auto read = RunCli({"read", "--tcp", sim->HostPort(), "--address", c.address, "--json", "--trace",
                                "trace.txt", "--timing", "fast"},
                               dir_);
      ASSERT_EQ(read.exitCode, 0) << read.err;
      const json doc = json::parse(read.out);
      // The scan's serial and software must match what a full read reports for the same simulator.
      EXPECT_NE(scan.out.find(" serial=" + doc["device"]["serialNumber"].get<std::string>() +
                              " software=" + doc["device"]["softwareVersion"].get<std::string>() + "\n"),
                std::string::npos)
          << scan.out;
    }
  }
}

TEST_F(ScanTest, SilentLinesFindNoDevice) {
  SilentPty silent;
  // This simulator answers only at address 30, outside the scanned 1..3. It is a live line on
  // which no device is found.
  SimulatorProcess elsewhere({"--device", "heat", "--address", "30"});
  const std::vector<std::vector<std::string>> lines{{"--serial", silent.Name(), "--timeout", "50"},
                                                    {"--tcp", elsewhere.HostPort()}};
  for (const auto& line : lines) {
    // The old spellings of --first and --last still work, with a warning.
    std::vector<std::string> args{"scan", "--from", "1", "--to=3"};
    args.insert(args.end(), line.begin(), line.end());
    const auto scan = RunCli(args, dir_);
    // Finding no device makes the scan exit with 1 and print nothing on stdout.
    EXPECT_EQ(scan.exitCode, 1) << line[0];
    EXPECT_TRUE(
        scan.err.starts_with("vudero-cli: warning: scan --from is deprecated, use --first\n"
                             "vudero-cli: warning: scan --to is deprecated, use --last\n"))
        << scan.err;
    EXPECT_EQ(scan.out, "");
    EXPECT_NE(scan.err.find("vudero-cli: no device found at addresses 1..3"), std::string::npos) << scan.err;
    EXPECT_NE(scan.err.find("scan: address 3 of 1..3: no answer"), std::string::npos) << scan.err;
  }
}

}  // namespace
}  // namespace vudero
