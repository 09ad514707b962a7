// SPDX-License-Identifier: Apache-2.0
// The command line and the export of data files, run through the
// executable as a script would run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../printing/pdf_text.h"
#include "../reports/export_fixture.h"
#include "../reports/file_size_limit.h"
#include "../reports/scoped_env.h"
#include "cli/cli_options.h"
#include "cli/device_read.h"
#include "model/config_block.h"
#include "model/config_layout.h"
#include "model/image_access.h"
#include "process.h"
#include "reports/data_files.h"
#include "sim/sim_device.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

// Tests the command-line program by running its executable with RunCli inside a scratch folder,
// then checking the exit code, the "vudero-cli: " lines on stderr and the files it wrote. Some
// tests instead call ParseCommandLine and ReadHeatMeter in-process to inspect the parsed options
// and the worker's settings. CliTest gives each test a fresh folder holding an empty "out"
// subfolder, and many failure cases check that "out" is still empty afterwards. WriteFlashFile and
// WriteHeatFile build the input data files. Across these tests, exit code 2 marks a refused
// command line, 1 a failure while running and 0 success.
class CliTest : public ::testing::Test {
 protected:
  // A new folder for every test keeps one test's outputs from being read by the next. "out" is
  // made empty up front so tests can assert that nothing was written into it.
  void SetUp() override {
    dir_ = testing::ScratchDir("vudero-cli-");
    fs::create_directories(dir_ / "out");
  }
  // Removes whatever the program wrote as well, including files outside "out".
  void TearDown() override { fs::remove_all(dir_); }

  // The leaf may hold a subfolder, as in "out/daily.csv" or "no/such.pdf"; only the scratch folder
  // and "out" exist, so other subfolders point at missing places.
  std::string Path(const std::string& leaf) const { return (dir_ / leaf).string(); }
  std::string OutDir() const { return Path("out"); }

  fs::path dir_;
};

TEST_F(CliTest, RefusedCommandLinesSayWhy) {
  // A well-formed HOST:PORT, so that each case below is refused only for the option it is about.
  const std::string tcp = "127.0.0.1:10001";
  // None of the files named here exists, so every message must come from checking the command line
  // before any file is opened; even "--system 3: a.qvd holds one system" is decided from the name
  // alone. The "a.BIN" case gets the heat meter file message, so only a lowercase ".bin" marks a
  // flash file. The 46-day case counts both ends: 31 days of December plus 27 of January gives 58.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{}, "no command given"},
      {{"frob"}, "unknown command \"frob\""},
      {{"read", "--address", "1", "--save", "a.qvd"}, "give exactly one of --tcp HOST:PORT and --serial DEV"},
      {{"read", "--tcp", tcp, "--serial", "/dev/ttyS0", "--address", "1", "--save", "a.qvd"},
       "give exactly one of --tcp HOST:PORT and --serial DEV"},
      {{"read", "--tcp", "127.0.0.1", "--address", "1", "--save", "a.qvd"}, "--tcp wants HOST:PORT"},
      {{"read", "--tcp", "h:70000", "--address", "1", "--save", "a.qvd"},
       "the TCP port wants a whole number from 1 to 65535"},
      {{"read", "--tcp", tcp, "--baud", "9600", "--address", "1", "--save", "a.qvd"},
       "--baud and --phone belong to --serial"},
      {{"read", "--serial", "/dev/ttyS0", "--baud", "fast", "--address", "1", "--save", "a.qvd"},
       "--baud wants a whole number from 300 to 115200, not \"fast\""},
      {{"read", "--tcp", tcp, "--address", "256", "--save", "a.qvd"}, "--address wants a whole number from 0 to 255"},
      {{"read", "--tcp", tcp, "--save", "a.qvd"}, "--address is required"},
      {{"read", "--tcp", tcp, "--address", "1"}, "--save is required"},
      {{"read", "--tcp", tcp, "--address", "1", "--save"}, "option --save needs a value"},
      {{"read", "--tcp", tcp, "--address", "1", "--save", "--archive"}, "option --save needs a value"},
      {{"read", "--tcp", tcp, "--address", "1", "--save", "a.qvd", "--archive", "--archive"},
       "option --archive given twice"},
      {{"read", "--tcp", tcp, "--address", "1", "--save", "a.qvd", "--hours", "2"}, "unknown option --hours"},
      {{"read", "--tcp", tcp, "--address", "1", "--save", "a.bin"}, "a heat meter data file must not end in \".bin\""},
      {{"read-indicator", "--tcp", tcp, "--address", "65", "--save", "a.qvd"}, "a flash file must end in \".bin\""},
      {{"read-indicator", "--tcp", tcp, "--address", "65", "--save", "a.bin", "--hours", "283"},
       "--hours wants a whole number from 0 to 282"},
      {{"read-indicator", "--tcp", tcp, "--address", "65", "--save", "a.bin", "--systems", "1,7"},
       "--systems wants a whole number from 1 to 6, not \"7\""},
      {{"read-indicator", "--tcp", tcp, "--address", "65", "--save", "a.bin", "--systems", "1,"},
       "--systems wants a whole number from 1 to 6, not \"\""},
      {{"export"}, "export wants exactly one data file"},
      {{"export", "a.qvd", "b.qvd", "--out", "."}, "export wants exactly one data file"},
      {{"export", "a.qvd"}, "--out is required"},
      {{"export", "a.qvd", "--out", ".", "--system", "9"}, "--system wants a whole number from 1 to 8"},
      {{"export", "a.qvd", "--out", ".", "--unit", "3"}, "--unit wants a whole number from 0 to 2"},
      {{"read", "--tcp", tcp, "--address", "1", "--save", "a.qvd", "--attempts", "0"},
       "--attempts wants a whole number from 1 to 100, not \"0\""},
      {{"read-indicator", "--tcp", tcp, "--address", "65", "--save", "a.bin", "--pause", "49"},
       "--pause wants a whole number from 50 to 10000, not \"49\""},
      {{"print", "a.qvd"}, "--pdf is required"},
      {{"print", "a.qvd", "b.qvd", "--pdf", "a.pdf"}, "print wants exactly one data file"},
      {{"print", "a.bin", "--pdf", "a.pdf", "--system", "0"}, "--system wants a whole number from 1 to 8"},
      {{"print", "a.qvd", "--pdf", "a.pdf", "--out", "."}, "unknown option --out"},
      {{"write-config", "--tcp", tcp, "--address", "1"}, "write-config wants exactly one data file"},
      {{"write-config", "a.bin", "--tcp", tcp, "--address", "1"},
       "write-config takes a heat meter data file, not a flash file"},
      {{"write-config", "a.qvd", "--tcp", tcp, "--address", "1", "--save", "b.qvd"}, "unknown option --save"},
      {{"write-config", "a.qvd", "--address", "1"}, "give exactly one of --tcp HOST:PORT and --serial DEV"},
      {{"set-clock", "--tcp", tcp}, "--address is required"},
      {{"set-clock", "--tcp", tcp, "--address", "1", "--yes"}, "unknown option --yes"},
      {{"clear-archives", "--tcp", tcp, "--address", "1"},
       "clear-archives erases the device's archives; confirm with --yes"},
      {{"report", "a.qvd", "--from", "01.12.2026", "--out", "r.xlsx"}, "--kind is required"},
      {{"report", "a.qvd", "--kind", "monthly", "--from", "01.12.2026", "--out", "r.xlsx"},
       "--kind is hourly or daily, not \"monthly\""},
      {{"report", "a.qvd", "--kind", "daily", "--from", "32.12.2026", "--out", "r.xlsx"},
       "--from wants a date dd.mm.yyyy or yyyy-mm-dd, not \"32.12.2026\""},
      // Days the calendar lacks, in either form and either option.
      {{"report", "a.qvd", "--kind", "daily", "--from", "31.02.2016", "--out", "r.xlsx"},
       "--from wants a date dd.mm.yyyy or yyyy-mm-dd, not \"31.02.2016\""},
      {{"report", "a.qvd", "--kind", "hourly", "--from", "2017-02-29", "--out", "r.xlsx"},
       "--from wants a date dd.mm.yyyy or yyyy-mm-dd, not \"2017-02-29\""},
      {{"report", "a.qvd", "--kind", "daily", "--from", "01.04.2016", "--to", "2016-04-31", "--out", "r.xlsx"},
       "--to wants a date dd.mm.yyyy or yyyy-mm-dd, not \"2016-04-31\""},
      // A heat meter file holds one system.
      {{"print", "a.qvd", "--pdf", "a.pdf", "--system", "3"},
       "--system 3: a.qvd holds one system; others are in a flash file (.bin)"},
      {{"report", "a.qvd", "--kind", "daily", "--from", "01.04.2016", "--out", "r.xlsx", "--system", "2"},
       "--system 2: a.qvd holds one system"},
      {{"export", "a.BIN", "--out", ".", "--system", "2"}, "--system 2: a.BIN holds one system"},
      {{"show", "a.qvd", "--json", "--system", "8"}, "--system 8: a.qvd holds one system"},
      {{"report", "a.qvd", "--kind", "hourly", "--from", "2026-12-01", "--to", "2026-12-02", "--out", "r.xlsx"},
       "--to belongs to the daily report"},
      {{"report", "a.qvd", "--kind", "daily", "--from", "2026-12-01"}, "--out is required"},
      {{"report", "a.qvd", "--kind", "daily", "--from", "01.12.2016", "--to", "27.01.2017", "--out", "r.xlsx"},
       "a daily report holds at most 46 days; 01.12.2016 to 27.01.2017 is 58"},
      {{"export", "a.qvd", "--out", "a.csv", "--csv", "weekly"}, "--csv is hourly, daily, monthly or events"},
      {{"export", "a.qvd", "--json", "weekly"}, "--json is hourly, daily, monthly or events"},
      {{"export", "a.qvd", "--json", "daily", "--csv", "daily", "--out", "a.csv"}, "give one of --csv and --json"},
      {{"read", "--tcp", tcp, "--address", "1", "--archive"}, "--save is required"},
      {{"show", "a.qvd"}, "show prints JSON only; give --json"},
      {{"show", "--json"}, "show wants exactly one data file"},
      {{"scan", "--tcp", tcp, "--from", "20", "--to", "10"}, "--first must not be above --last"},
      {{"scan", "--tcp", tcp, "--address", "1"}, "unknown option --address"},
      {{"scan", "--serial", "/dev/ttyS0", "--phone", "1"}, "unknown option --phone"},
      {{"scan", "--tcp", tcp, "--timeout", "5"}, "--timeout wants a whole number from 10 to 10000"},
  };
  for (const auto& [args, why] : cases) {
    // The scratch folder is the working directory, so relative names such as "a.qvd" and "a.pdf"
    // would resolve inside it.
    const auto r = RunCli(args, dir_);
    EXPECT_EQ(r.exitCode, 2) << why;
    // A substring match: the line may carry more text after the reason.
    EXPECT_NE(r.err.find("vudero-cli: " + why), std::string::npos) << r.err;
  }
  // After every refused command line, "out" must still be empty.
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

TEST(CliOptionsTest, IndicatorSpanFollowsTheSpanDialog) {
  const auto parsed =
      ParseCommandLine({"read-indicator", "--serial", "ttyUSB0", "--phone", "123", "--address", "70", "--hours", "2",
                        "--months", "5", "--events", "100", "--systems", "3,1", "--save", "i.bin", "--trace", "t.txt"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  const auto& r = std::get<ReadIndicatorOptions>(*parsed.command);
  // Traced: --hours 2 becomes 48, --months 5 stays 5, and --events 100 becomes 16 with the
  // remainder dropped. The second entry has no option here and stays 0.
  EXPECT_EQ(r.span.records, (std::array<std::int32_t, 4>{48, 0, 5, 16}));  // days × 24, events ÷ 6
  // "--systems 3,1" sets positions 3 and 1 (counted from 1) and leaves the rest at 0; the order
  // given does not matter.
  EXPECT_EQ(r.span.systemOn, (std::array<std::int32_t, 6>{1, 0, 1, 0, 0, 0}));
  const auto& serial = std::get<SerialLine>(r.link.target.line);
  EXPECT_EQ(serial.port, "ttyUSB0");
  EXPECT_EQ(serial.phone, "123");
  // No --baud was given, so the serial line takes 9600.
  EXPECT_EQ(serial.baud, 9600);
  EXPECT_EQ(r.link.target.netAddress, 70);
  EXPECT_EQ(r.link.trace, "t.txt");

  // Without span options the dialog's start values hold: one day, system 1.
  const auto plain = ParseCommandLine({"read-indicator", "--tcp", "h:1", "--address", "65", "--save", "i.bin"});
  ASSERT_TRUE(plain.command);
  const auto& p = std::get<ReadIndicatorOptions>(*plain.command);
  // With no span options the first entry is 24, which matches what --hours 1 would give under the
  // ×24 rule above.
  EXPECT_EQ(p.span.records, (std::array<std::int32_t, 4>{24, 0, 0, 0}));
  EXPECT_EQ(p.span.systemOn, (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 0}));
  // Without --trace the trace goes to "test.txt".
  EXPECT_EQ(p.link.trace, "test.txt");
  // "h:1" splits at the colon into host "h" and port 1, the lowest port the parser accepts.
  EXPECT_EQ(std::get<TcpPeer>(p.link.target.line).host, "h");
  EXPECT_EQ(std::get<TcpPeer>(p.link.target.line).port, 1);

  const auto exp = ParseCommandLine({"export", "k.qvd", "--out", "d"});
  ASSERT_TRUE(exp.command);
  // Without --system and --unit, export uses system 1 and unit 1.
  EXPECT_EQ(std::get<ExportOptions>(*exp.command).system, 1);
  EXPECT_EQ(std::get<ExportOptions>(*exp.command).unit, 1);  // Gcal, the program's default

  // The two dates are given in the two accepted forms, and the second has a one-digit day; both
  // come out as dd.mm.yyyy with two-digit fields.
  const auto report = ParseCommandLine({"report", "k.qvd", "--kind", "daily", "--from", "2026-12-01", "--to",
                                        "3.12.2026", "--out", "r.xlsx", "--unit", "2", "--abonent", "A 1"});
  ASSERT_TRUE(report.command) << report.error;
  const auto& options = std::get<ReportOptions>(*report.command);
  EXPECT_TRUE(options.daily);
  EXPECT_EQ(options.from, "01.12.2026");  // as the tables write dates
  EXPECT_EQ(options.to, "03.12.2026");
  EXPECT_EQ(options.unit, 2);
  EXPECT_EQ(options.abonent, "A 1");
  // No --site was given, so the field stays empty.
  EXPECT_EQ(options.site, "");
}

// A read takes the program's default attempts and pause (those of a fresh
// settings file) unless --attempts and --pause say otherwise.
TEST_F(CliTest, ReadsUseTheProgramsAttemptsAndPause) {
  // Nothing answers on this port, so the read is expected to end with a non-empty message. The
  // test needs only the worker settings the read applied before it failed.
  const std::string closed = "127.0.0.1:" + std::to_string(testing::ClosedPort());
  struct Case {
    std::vector<std::string> extra;
    std::int32_t attempts, pauseMs;
  };
  // The first case gives no options and must get the defaults 5 and 100; the second overrides
  // both.
  const Case cases[] = {{{}, 5, 100}, {{"--attempts", "2", "--pause", "250"}, 2, 250}};
  for (const Case& c : cases) {
    std::vector<std::string> args{"read", "--tcp", closed, "--address", "1", "--save", "a.qvd", "--timing", "fast"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed.command) << parsed.error;
    // The module is built in-process with the fast timing profile and writes its trace into the
    // scratch folder.
    DataModule dm(TimingProfile::Fast(), Path("trace.txt"));
    EXPECT_NE(ReadHeatMeter(dm, std::get<ReadOptions>(*parsed.command).link, false), "");
    // Even after the read fails, the worker still holds the attempts and pause from the options.
    EXPECT_EQ(dm.worker.AttemptCount(), c.attempts);
    EXPECT_EQ(dm.worker.PauseMs(), c.pauseMs);
  }
  // The help text must show the same defaults the first case observed, so changing one means
  // changing the other.
  const auto help = RunCli({"--help"}, dir_);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("[--attempts N] [--pause MS]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("default 5"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("default 100"), std::string::npos) << help.out;
}

TEST_F(CliTest, BadDataFilesAreRefusedWithTheirCaption) {
  const auto write = [&](const std::string& leaf, std::size_t size) {
    // Every byte is 0x11, so the files have the right or wrong size but content that is not real
    // data.
    std::ofstream(Path(leaf), std::ios::binary) << std::string(size, '\x11');
  };
  write("empty.qvd", 0);
  // One byte below the 1122 that the message names as the least size.
  write("short.qvd", 1121);
  // A flash file of the wrong size; the message gives the size it expected.
  write("wrong.bin", 1000);
  // The expected message below names 8421392 bytes, so this case holds only while
  // kRefusedHeatFileSize has that value.
  write("huge.qvd", kRefusedHeatFileSize);
  // A folder with a data file's name fails to open, with the same message as a file that does not
  // exist.
  fs::create_directories(dir_ / "folder.qvd");
  const std::vector<std::pair<std::string, std::string>> cases{
      {"empty.qvd", "ошибка чтения файла текущих (0 байт, меньше 1122)"},
      {"short.qvd", "ошибка чтения файла текущих (1121 байт, меньше 1122)"},
      {"wrong.bin", "ошибка определения размера файла (1000 байт вместо 8454160)"},
      {"folder.qvd", "ошибка открытия файла"},
      {"missing.qvd", "ошибка открытия файла"},
      // The window shows only the name here; the command line says why.
      {"huge.qvd", "(8421392 байт: файлы этого размера не открываются)"},
  };
  for (const auto& [leaf, stage] : cases) {
    const auto r = RunCli({"export", Path(leaf), "--out", OutDir()}, dir_);
    // Exit code 1: the command line was accepted and the failure came when loading the file.
    EXPECT_EQ(r.exitCode, 1) << leaf;
    // The message is the file's full path followed by the stage of loading that failed.
    EXPECT_NE(r.err.find("vudero-cli: not loaded: " + Path(leaf) + " " + stage), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

// A flash file whose system 2 holds a configured heat meter and whose
// system 1 is empty.
void WriteFlashFile(const std::string& path) {
  auto images = std::make_unique<DeviceImages>();
  // The image is marked with mode 1; the export of it names the device as an indicator (see the
  // expected DevName).
  images->indicatorMode = 1;
  // Skipping one slot size past the base reaches the second slot, which is system 2. System 1's
  // slot is left as it was, with no device in it.
  std::uint8_t* slot = images->indicatorArchiveBuffer.data() + kSystemSlotBase + kSystemSlotSize;
  // The bytes 0x15, 0x12 and 0x26 come out as "Date=15.12.26" in the export: each hex digit is
  // read as a decimal digit.
  slot[addr::ClockDay] = 0x15;
  slot[addr::ClockMonth] = 0x12;
  slot[addr::ClockYear] = 0x26;
  // Stored big-endian; version code 162 is exported as "SoftVer=1.62".
  SetBeU32(slot + addr::SerialNumber, 777);
  SetBeU16(slot + addr::VersionCode, 162);
  // Saving must succeed, or the tests that use this file would fail for an unrelated reason.
  ASSERT_TRUE(SaveDataFile(path, *images).ok);
}

TEST_F(CliTest, FlashFileExportsTheChosenSystem) {
  const std::string flash = Path("ind.bin");
  WriteFlashFile(flash);

  // System 2 is the only slot WriteFlashFile filled.
  const auto two = RunCli({"export", flash, "--system", "2", "--out", OutDir()}, dir_);
  ASSERT_EQ(two.exitCode, 0) << two.err;
  // A plain export writes out.txt into the --out folder.
  const std::string out = testing::ReadFileBytes(dir_ / "out" / "out.txt");
  // "ВРТ-И" in Windows-1251: the image came from an indicator.
  EXPECT_TRUE(
      out.starts_with("[0]\r\nDate=15.12.26\r\nTime=00:00:00\r\nDevName=\xC2\xD0\xD2-\xC8\r\n"
                      "DevNumber=777\r\nSoftVer=1.62\r\n"))
      << out;
  // The log sits beside out.txt and holds exactly a start line and an end line.
  EXPECT_EQ(testing::ReadFileBytes(dir_ / "out" / "out.txt.log"), "log start\r\nlog end done\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.txt.log"));  // not in the folder the CLI ran in
}

// Whatever reads a file that holds no device (an empty system of a flash
// file, a flash file under a heat meter file's name) fails the same way
// and writes nothing.
TEST_F(CliTest, NoDeviceDataIsOneFailureForEveryCommandThatReadsAFile) {
  // With no --system the commands read system 1, which WriteFlashFile left empty.
  const std::string flash = Path("ind.bin");
  WriteFlashFile(flash);
  // The same bytes under a heat meter file's name must give the same failure.
  fs::copy_file(flash, Path("ind.qvd"));
  for (const std::string& file : {flash, Path("ind.qvd")}) {
    const std::vector<std::vector<std::string>> commands{
        {"export", file, "--out", OutDir()},
        {"export", file, "--csv", "daily", "--out", Path("out/daily.csv")},
        {"show", file, "--json"},
        {"print", file, "--pdf", Path("out/form.pdf")},
        {"report", file, "--kind", "daily", "--from", "01.12.2026", "--out", Path("out/r.xlsx")},
        {"report", file, "--kind", "hourly", "--from", "01.12.2026", "--out", Path("out/r.xlsx")},
    };
    for (const auto& command : commands) {
      // Labels a failure with the command and its first option. Both report cases share "--kind",
      // so the file and kind must be read from the expected arguments.
      SCOPED_TRACE(command[0] + " " + command[2] + " " + file);
      const auto r = RunCli(command, dir_);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      // The trailing newline makes the message the whole end of the line.
      EXPECT_NE(r.err.find("vudero-cli: no device data in " + file + "\n"), std::string::npos) << r.err;
      // Checked after every command, so none of them may leave even a partial file behind.
      EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    }
  }
}

// The simulator's heat meter, with its archive, saved as a data file.
void WriteHeatFile(const std::string& path) {
  sim::DeviceSetup setup;
  // A fixed seed, so every test builds its file from the same simulator setup.
  setup.seed = 3;
  const std::unique_ptr<sim::SimDevice> device = sim::MakeDevice(setup);
  device->Refresh();
  const std::vector<std::uint8_t> bytes = device->SavedImage();
  // Binary mode writes the image bytes exactly, with no newline translation.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every shown value's object: a text that shows a value has it (number,
// time or code), whatever object of the document holds it.
void ExpectAValueWhereTheTextShowsOne(const nlohmann::json& node, const std::string& path) {
  // Only objects that carry both a "text" and a "value" are checked; every other node is just
  // walked into.
  if (node.is_object() && node.contains("text") && node.contains("value")) {
    const std::string text = node["text"].get<std::string>();
    // An empty text or "---" means nothing is shown, so null is allowed there.
    if (!text.empty() && text != "---") {
      EXPECT_FALSE(node["value"].is_null()) << path << ": \"" << text << "\"";
      // A value that only copies the text as a string does not count as a value.
      EXPECT_FALSE(node["value"].is_string() && text == node["value"].get<std::string>()) << path;
    }
  }
  // Walks objects and arrays alike; for arrays, items() gives the index as the key, so paths read
  // like "/clock/device".
  if (node.is_structured())
    for (const auto& [key, child] : node.items()) ExpectAValueWhereTheTextShowsOne(child, path + "/" + key);
}

TEST_F(CliTest, ShowJsonGivesIsoTimesAndNumbersBesideTheShownTexts) {
  const std::string file = Path("heat.qvd");
  WriteHeatFile(file);
  // In the POSIX TZ form "<+03>-3" the negative sign means three hours ahead of UTC, so every ISO
  // time below must end in "+03:00".
  const testing::TimeZone zone("<+03>-3");
  const auto r = RunCli({"show", file, "--json"}, dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["format"], 2);
  ExpectAValueWhereTheTextShowsOne(doc, "");

  const nlohmann::json& clock = doc["clock"];
  std::smatch m;
  const std::string device = clock["device"]["text"];
  // The device time is shown as "hh:mm:ss dd/mm/yyyy". The groups capture the time, day, month and
  // year for rebuilding it in ISO order on the next line.
  ASSERT_TRUE(std::regex_match(device, m, std::regex(R"((\d\d:\d\d:\d\d) (\d\d)/(\d\d)/(\d{4}))"))) << device;
  EXPECT_EQ(clock["device"]["value"], m[4].str() + "-" + m[3].str() + "-" + m[2].str() + "T" + m[1].str() + "+03:00");
  const std::string computer = clock["computerTime"]["value"];
  EXPECT_TRUE(std::regex_match(computer, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+03:00)"))) << computer;
  // Characters 11 to 18 of an ISO time are its hh:mm:ss, which is all the computer time's text
  // shows.
  EXPECT_EQ(computer.substr(11, 8), clock["computerTime"]["text"]);
  // The difference in seconds, negative while the device is behind.
  const std::string difference = clock["difference"]["text"];
  // Reads the last eight characters as hh:mm:ss, so any sign or words before them are skipped. For
  // example, text ending in "01:02:03" gives 3723 seconds, or -3723 when the text starts with '-'.
  const int seconds = std::stoi(difference.substr(difference.size() - 8, 2)) * 3600 +
                      std::stoi(difference.substr(difference.size() - 5, 2)) * 60 +
                      std::stoi(difference.substr(difference.size() - 2));
  EXPECT_EQ(clock["difference"]["value"], difference[0] == '-' ? -seconds : seconds);

  const nlohmann::json& scheme = doc["configuration"]["scheme"];
  // The scheme and the temperature t1 must come out as numbers, not as their shown texts.
  EXPECT_TRUE(scheme["value"].is_number_integer()) << scheme;
  EXPECT_TRUE(doc["current"]["t1"]["value"].is_number()) << doc["current"]["t1"];
}

// The CSV's fields of one line (quoted fields with doubled quotes).
std::vector<std::string> CsvFields(const std::string& line) {
  // Starting with one empty field means an empty line yields one empty field. Traced on
  // `a,"b,""c"""`, the result is {"a", `b,"c"`}: quotes switch the quoted state and are dropped, a
  // doubled quote inside quotes gives one quote, and a comma splits fields only outside quotes.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::string> CsvRecords(const std::string& csv) {
  std::vector<std::string> lines;
  // Splits on CRLF only. A last piece with no CRLF after it is dropped, and empty lines are kept.
  for (std::size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(csv.substr(at, end - at));
  return lines;
}

// Each table as JSON Lines holds what its CSV holds, field for field: one
// object a line, the unit in each measured key, numbers as numbers, null
// only where the table shows no value, the dates in ISO 8601.
TEST_F(CliTest, ExportJsonLinesHoldTheCsvRowsWithUnitsAndIsoTimes) {
  const std::string file = Path("heat.qvd");
  WriteHeatFile(file);
  const testing::TimeZone zone("<+03>-3");
  // A measured key ends in an underscore and one of these units, as in "Q_Gcal".
  const std::regex unitKey(R"(.*_(m3|t|C|MPa|h|MWh|Gcal|GJ))");
  // A date alone, or a date with a time carrying the +03:00 offset set by the zone above.
  const std::regex isoTime(R"((\d{4})-(\d\d)-(\d\d)(T\d\d:\d\d:\d\d\+03:00)?)");
  const struct {
    const char* kind;
    const char* unit;
    const char* energyKey;  // null: the table has none
  } cases[] = {{"hourly", "1", "Q_Gcal"}, {"daily", "0", "Q_MWh"}, {"monthly", "2", "Q_GJ"}, {"events", "1", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto csv = RunCli({"export", file, "--csv", c.kind, "--unit", c.unit, "--out", Path("t.csv")}, dir_);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // With no --out the JSON Lines go to stdout and nothing goes to stderr.
    const auto piped = RunCli({"export", file, "--json", c.kind, "--unit", c.unit}, dir_);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    // With --out the same lines go to the file and stdout stays empty. The file must match the
    // piped output byte for byte.
    const auto written = RunCli({"export", file, "--json", c.kind, "--unit", c.unit, "--out", Path("t.jsonl")}, dir_);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(testing::ReadFileBytes(Path("t.jsonl")), piped.out);

    // The first CSV record is the header, hence the +1 in the count and rows[i + 1] below.
    const std::vector<std::string> rows = CsvRecords(testing::ReadFileBytes(Path("t.csv")));
    std::vector<std::string> lines;
    // The JSON Lines end in a bare LF, unlike the CSV's CRLF.
    for (std::size_t at = 0, end; (end = piped.out.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(piped.out.substr(at, end - at));
    // At least three records, so the comparison covers a real table.
    ASSERT_GT(lines.size(), 2u);
    ASSERT_EQ(lines.size() + 1, rows.size());
    int energies = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      // ordered_json keeps the keys in the order the line gives them, which lets them be matched
      // to the CSV columns one after another.
      const nlohmann::ordered_json line = nlohmann::ordered_json::parse(lines[i]);
      ASSERT_TRUE(line.is_object());
      const std::vector<std::string> cells = CsvFields(rows[i + 1]);
      // The keys in the CSV's column order; "record" and "time" come from the
      // cell before them.
      std::size_t col = 0;
      for (const auto& [key, value] : line.items()) {
        if (key == "record" || key == "time") continue;
        ASSERT_LT(col, cells.size()) << key;
        const std::string& cell = cells[col++];
        // The row number is a JSON number equal to the number in its cell.
        if (key == "row") {
          EXPECT_EQ(value, std::stoi(cell));
        } else if (key == "time_text") {
          std::smatch m;
          const std::string iso = line["time"].is_null() ? "" : line["time"].get<std::string>();
          // When "time" holds an ISO time, the cell must start with the same date written
          // dd.mm.yyyy. Otherwise the cell must not look like a date.
          if (std::regex_match(iso, m, isoTime)) {
            EXPECT_EQ(cell.substr(0, 10), m[3].str() + "." + m[2].str() + "." + m[1].str());
          } else {
            EXPECT_FALSE(std::regex_match(cell, std::regex(R"(\d\d\.\d\d\.\d{4}.*)"))) << cell;
          }
        } else if (key == "event") {
          EXPECT_EQ(value, cell);
        } else {
          // Any other key is either "faultClass" or carries a unit.
          EXPECT_TRUE(key == "faultClass" || std::regex_match(key, unitKey)) << key;
          if (c.energyKey && key == c.energyKey) ++energies;
          // A cell showing "---" or nothing must be null in JSON; every other cell must be the
          // same number.
          if (cell == "---" || cell.empty()) {
            EXPECT_TRUE(value.is_null()) << key;
          } else {
            ASSERT_TRUE(value.is_number()) << key;
            EXPECT_DOUBLE_EQ(value.get<double>(), std::stod(cell)) << key;
          }
        }
      }
      // Every CSV cell must have been matched by a key, with none left over.
      EXPECT_EQ(col, cells.size());
    }
    if (c.energyKey) {
      // Every line of a table with an energy column must carry that column's key.
      EXPECT_EQ(energies, static_cast<int>(lines.size()));
    }
  }
}

TEST_F(CliTest, PrintWritesTheParametersFormOfAHeatMeterFile) {
  const std::string file = Path("heat.qvd");
  WriteHeatFile(file);
  auto images = std::make_unique<DeviceImages>();
  // Loads the same file in-process to learn the serial number the form must print.
  ASSERT_TRUE(LoadDataFile(file, *images).loaded);
  const ConfigBlock config = DecodeConfig(images->configImage);

  const auto r = RunCli({"print", file, "--pdf", Path("form.pdf")}, dir_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The PDF's text is extracted, and each label is checked to be printed with its value.
  const std::string text = testing::PdfText(Path("form.pdf"));
  EXPECT_NE(text.find("Параметры прибора на "), std::string::npos) << text;
  EXPECT_TRUE(testing::PrintedWith(text, "Заводской номер прибора №", std::to_string(config.serialNumber)));
  EXPECT_TRUE(testing::PrintedWith(text, "Версия прошивки", "1.62"));
  // A heat meter file prints as system 1.
  EXPECT_TRUE(testing::PrintedWith(text, "Система №", "1"));
}

TEST_F(CliTest, PrintTakesTheChosenSystemOfAFlashFile) {
  const std::string flash = Path("ind.bin");
  WriteFlashFile(flash);
  const auto two = RunCli({"print", flash, "--system", "2", "--pdf", Path("two.pdf")}, dir_);
  ASSERT_EQ(two.exitCode, 0) << two.err;
  const std::string text = testing::PdfText(Path("two.pdf"));
  EXPECT_TRUE(testing::PrintedWith(text, "Заводской номер прибора №", "777"));
  EXPECT_TRUE(testing::PrintedWith(text, "Система №", "2"));

  // The folder "no" does not exist, so the print fails and names the missing folder.
  const auto missing = RunCli({"print", flash, "--system", "2", "--pdf", Path("no/such.pdf")}, dir_);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("vudero-cli: cannot write " + Path("no/such.pdf") + ": output folder " + Path("no") +
                             " does not exist"),
            std::string::npos)
      << missing.err;
}

TEST_F(CliTest, ExportIntoAMissingFolderOrAFileFails) {
  const std::string flash = Path("ind.bin");
  WriteFlashFile(flash);
  const std::pair<std::string, std::string> cases[] = {
      {Path("nowhere"), " does not exist"},
      {flash, " is a file, not a folder"},
  };
  for (const auto& [out, why] : cases) {
    const auto r = RunCli({"export", flash, "--system", "2", "--out", out}, dir_);
    EXPECT_EQ(r.exitCode, 1) << out;
    // The message is the whole line, ending at the newline.
    EXPECT_NE(r.err.find("vudero-cli: output folder " + out + why + "\n"), std::string::npos) << r.err;
  }
}

// A folder named "out.txt" stands where the export writes: it stays, empty
// or not, and the export fails with the reason.
TEST_F(CliTest, ExportFailsWhenOutTxtCannotBeWrittenAndDeletesNothing) {
  const std::string flash = Path("ind.bin");
  WriteFlashFile(flash);
  const fs::path inTheWay = dir_ / "out" / "out.txt";
  // Runs once with an empty folder and once with a folder that holds a file.
  for (const bool holdsAFile : {false, true}) {
    SCOPED_TRACE(holdsAFile ? "folder with a file" : "empty folder");
    // Clears what the previous pass left, so each pass starts the same way.
    fs::remove_all(inTheWay);
    fs::create_directories(inTheWay);
    if (holdsAFile) std::ofstream(inTheWay / "keep") << "kept";
    const auto r = RunCli({"export", flash, "--system", "2", "--out", OutDir()}, dir_);
    EXPECT_EQ(r.exitCode, 1);
    // "Is a directory" is the system's text for writing to a folder. "could not write" marks a
    // failure during writing, unlike the "cannot write" refusals checked before anything is
    // written.
    EXPECT_NE(r.err.find("vudero-cli: could not write " + inTheWay.string() + ": Is a directory\n"), std::string::npos)
        << r.err;
    // The export leaves the folder in its way, and its contents, untouched.
    EXPECT_TRUE(fs::is_directory(inTheWay));
    if (holdsAFile) {
      EXPECT_EQ(testing::ReadFileBytes(inTheWay / "keep"), "kept");
    }
  }
}

// Every file the command line writes, written again on a full disk: the
// command fails with the reason, the earlier file stays as it was, and the
// export's log says why instead of "log end done".
TEST_F(CliTest, OnAFullDiskEveryOutputFailsAndKeepsTheEarlierFile) {
  const std::string file = Path("heat.qvd");
  WriteHeatFile(file);
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  // Each case pairs a command with the one file it writes.
  const Case cases[] = {
      {{"print", file, "--pdf", Path("form.pdf")}, Path("form.pdf")},
      {{"export", file, "--csv", "hourly", "--out", Path("hourly.csv")}, Path("hourly.csv")},
      {{"export", file, "--out", OutDir()}, OutDir() + "/out.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // The first run makes the earlier file that the failed run must keep.
    const auto first = RunCli(c.args, dir_);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string previous = testing::ReadFileBytes(c.output);
    // Over 1000 bytes, so half the size cuts the second write well short of finishing.
    ASSERT_GT(previous.size(), 1000U);
    testing::ProcessResult r;
    {
      // The size limit holds only within this block. "File too large" is the system's text when a
      // write goes past such a limit.
      testing::FileSizeLimit diskFull(previous.size() / 2);
      r = RunCli(c.args, dir_);
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("could not write " + c.output + ": File too large"), std::string::npos) << r.err;
    // The file must be byte for byte what the first run wrote.
    EXPECT_TRUE(testing::ReadFileBytes(c.output) == previous) << "the earlier file was changed";
  }
  // This is the log of the last case, the export. Its second line reports the failure and the
  // system's reason in parentheses, where a successful run writes "log end done".
  EXPECT_EQ(testing::ReadFileBytes(OutDir() + "/out.txt.log"),
            "log start\r\nout.txt - (error!) "
            "\xED\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE "
            "\xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC \xF4\xE0\xE9\xEB! (File too "
            "large)\r\n");
  std::vector<std::string> left;
  // Names starting with a dot are left out of the check; every other entry must be one of the four
  // expected, so the failed writes leave no other file in the scratch folder.
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().filename().string()[0] != '.') left.push_back(entry.path().filename().string());
  // Sorted because a directory listing comes in no set order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"form.pdf", "heat.qvd", "hourly.csv", "out"}));
}

// Qt's own diagnostics stay out of what a script (or cron) gets; a failure
// is the program's one line.
TEST_F(CliTest, PrintSaysNothingButItsOwnFailure) {
  const std::string file = Path("heat.qvd");
  WriteHeatFile(file);
  // XDG_RUNTIME_DIR is unset while this test runs, which Qt is known to warn about on stderr; the
  // empty stderr below shows such warnings do not get through.
  const testing::ScopedEnv noRuntimeDir("XDG_RUNTIME_DIR", nullptr);
  const auto written = RunCli({"print", file, "--pdf", Path("form.pdf")}, dir_);
  EXPECT_EQ(written.exitCode, 0);
  // Stderr must be completely empty on success.
  EXPECT_EQ(written.err, "");
  // Refused before anything is drawn, in one line of the program's own.
  const std::pair<std::string, std::string> failures[] = {
      {Path("no/form.pdf"), "output folder " + Path("no") + " does not exist"},
      {Path("out"), "it is a folder"},
  };
  for (const auto& [pdf, why] : failures) {
    const auto r = RunCli({"print", file, "--pdf", pdf}, dir_);
    EXPECT_EQ(r.exitCode, 1);
    // An exact match: the whole of stderr is this one line, with no other output before or after
    // it.
    EXPECT_EQ(r.err, "vudero-cli: cannot write " + pdf + ": " + why + "\n");
  }
}

TEST_F(CliTest, PrintToADeviceThatTakesNothingFails) {
  const std::string file = Path("heat.qvd");
  WriteHeatFile(file);
  // Every write to /dev/full fails for lack of space, so the error appears only while writing,
  // after the checks passed.
  const auto r = RunCli({"print", file, "--pdf", "/dev/full"}, dir_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("vudero-cli: could not write /dev/full: No space left on device"), std::string::npos) << r.err;
  // /dev/null takes every write, so a device path is not refused as such; only a write that fails
  // is.
  EXPECT_EQ(RunCli({"print", file, "--pdf", "/dev/null"}, dir_).exitCode, 0);
}

}  // namespace
}  // namespace vudero
