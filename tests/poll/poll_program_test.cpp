// SPDX-License-Identifier: Apache-2.0
// vudero-poll as a process: its refusals, its status of an empty database,
// and a simulated meter polled, then exported as vudero-cli exports a read
// of the same meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "../cli/process.h"
#include "../reports/export_fixture.h"
#include "../reports/report_reader.h"

namespace vudero::testing {
namespace {

// The working folder is the scratch folder, so relative names such as fleet.toml and the default
// database file resolve inside it.
ProcessResult RunPoll(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  return RunProgram(BinPath("vudero-poll"), args, cwd);
}

// The temporary stream is flushed and closed at the end of the statement, so the file is whole
// before any program reads it.
void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(PollProgramTest, RefusalsExitWithTwoAndTouchNoDatabase) {
  const auto dir = ScratchDir("vudero-poll-program-");
  // Only an error starting with "bad.toml:" is expected below, so the test relies on run refusing
  // this file, not on which line it blames.
  WriteText(dir / "bad.toml", "[defaults]\nevery = \"1h\"\n[[meter]]\nid = \"a\"\naddress = 1\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"status", "--bogus"}, "vudero-poll: unknown option --bogus\nTry 'vudero-poll status --help'.\n"},
      {{"run"}, "vudero-poll: --config is required\nTry 'vudero-poll run --help'.\n"},
      {{"run", "--config", "bad.toml", "--once"}, "bad.toml:"},
      {{"run", "--config", "missing.toml", "--once"}, "missing.toml"},
  };
  // Every refusal must exit with 2, say why on stderr and print nothing on stdout.
  for (const Case& c : cases) {
    const ProcessResult r = RunPoll(c.args, dir);
    EXPECT_EQ(r.exitCode, 2) << c.args.front();
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The default database is vudero-fleet.sqlite in the working folder, so its absence shows no
  // refusal opened or created it.
  EXPECT_FALSE(std::filesystem::exists(dir / "vudero-fleet.sqlite"));

  const ProcessResult version = RunPoll({"--version"}, dir);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("vudero-poll ", 0), 0u) << version.out;
  const ProcessResult help = RunPoll({"--help"}, dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("vudero-poll run --config"), std::string::npos);
}

TEST(PollProgramTest, AnEmptyDatabaseHasNoMeterToExport) {
  const auto dir = ScratchDir("vudero-poll-program-");
  // The database is named explicitly; its status reads zero meters and exits 0.
  const ProcessResult status = RunPoll({"status", "--db", "sqlite:fleet.sqlite"}, dir);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  EXPECT_EQ(status.out, "0 meters; none overdue or failing\n");
  const ProcessResult exported =
      RunPoll({"export", "--db", "sqlite:fleet.sqlite", "--meter", "boiler", "--txt", "."}, dir);
  // Exit 1, not the 2 of a refused command line: the command was valid but there was nothing
  // stored to export, and no file was written.
  EXPECT_EQ(exported.exitCode, 1);
  EXPECT_EQ(exported.err, "vudero-poll: meter boiler has no successful read stored\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

TEST(PollProgramTest, APolledMeterExportsAsVuderoCliExportsItsRead) {
  const auto dir = ScratchDir("vudero-poll-program-");
  // The device clock stands still: the poll and the read see one device.
  SimulatorProcess sim({"--device", "heat", "--seed", "9", "--clock-rate", "0"});
  // One meter, the simulator's, at address 1 over TCP.
  WriteText(dir / "fleet.toml", "[[meter]]\nid = \"boiler\"\ntcp = \"" + sim.HostPort() + "\"\naddress = 1\n");

  // A single fast round against the default database in the scratch folder, which status and
  // export below use without --db.
  const ProcessResult run = RunPoll({"run", "--config", "fleet.toml", "--once", "--timing", "fast"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("boiler ok, ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("1 meter due: 1 ok, 0 failed"), std::string::npos) << run.out;

  const ProcessResult status = RunPoll({"status"}, dir);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  // The status line begins with the id, the TCP address and the serial; the absence of "serial -"
  // shows a serial was stored.
  EXPECT_EQ(status.out.rfind("boiler  tcp:" + sim.HostPort() + "  serial ", 0), 0u) << status.out;
  EXPECT_EQ(status.out.find("serial -"), std::string::npos) << status.out;

  // vudero-cli reads the same device into k.qvd; with the device clock stopped both see the same
  // data.
  const ProcessResult read = RunCli({"read", "--tcp", sim.HostPort(), "--address", "1", "--archive", "--save", "k.qvd",
                                     "--timing", "fast", "--quiet"},
                                    dir);
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // Each table is compared byte for byte; requiring more than two lines keeps two empty tables
  // from passing.
  for (const std::string table : {"hourly", "daily", "monthly", "events"}) {
    const ProcessResult cli = RunCli({"export", "k.qvd", "--csv", table, "--out", "cli-" + table + ".csv"}, dir);
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    const ProcessResult poll =
        RunPoll({"export", "--meter", "boiler", "--csv", table, "--out", "poll-" + table + ".csv"}, dir);
    ASSERT_EQ(poll.exitCode, 0) << poll.err;
    const std::string expected = ReadFileBytes(dir / ("cli-" + table + ".csv"));
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 2) << table;
    EXPECT_TRUE(ReadFileBytes(dir / ("poll-" + table + ".csv")) == expected) << table;
  }

  // The daily report of the ten days before today, as both programs fill it.
  const std::time_t tenDaysAgo = std::time(nullptr) - 10 * 24 * 3600;
  // The day ten days back in local time, written yyyy-mm-dd; with --from equal to --to the report
  // spans that single day.
  std::tm local{};
  localtime_r(&tenDaysAgo, &local);
  char from[16];
  std::strftime(from, sizeof from, "%Y-%m-%d", &local);
  const ProcessResult cliReport = RunCli(
      {"report", "k.qvd", "--kind", "daily", "--from", from, "--to", from, "--out", "cli.xlsx", "--site", "Boiler 3"},
      dir);
  ASSERT_EQ(cliReport.exitCode, 0) << cliReport.err;
  const ProcessResult pollReport = RunPoll({"export", "--meter", "boiler", "--report", "daily", "--from", from, "--to",
                                            from, "--out", "poll.xlsx", "--site", "Boiler 3"},
                                           dir);
  ASSERT_EQ(pollReport.exitCode, 0) << pollReport.err;
  // The workbooks are compared by what openpyxl reads from them rather than by their bytes.
  const ReadReport expected = ReadWithOpenpyxl((dir / "cli.xlsx").string());
  const ReadReport got = ReadWithOpenpyxl((dir / "poll.xlsx").string());
  ASSERT_TRUE(expected.ok && got.ok);
  // Non-empty data keeps two empty reports from matching.
  EXPECT_FALSE(expected.data.empty());
  EXPECT_EQ(got.data, expected.data);
  EXPECT_EQ(got.report, expected.report);
}

}  // namespace
}  // namespace vudero::testing
