// SPDX-License-Identifier: Apache-2.0
#include "poll/poll_options.h"

#include <gtest/gtest.h>

#include "version/program_version.h"

namespace vudero::poll {
namespace {

using Args = std::vector<std::string>;

// Each case pairs a refused argument list with a piece of the error it must contain; a hint given
// in the case must match whole, while an empty one leaves the wording open.
TEST(PollOptionsTest, RefusedCommandLinesSayWhyAndPointToTheUsage) {
  struct Case {
    Args args;
    std::string error;
    std::string hint;
  };
  // The value checks are shown by examples: "--jobs 0" is out of the 1 to 1024 range and quoted
  // back, "4x" is not a whole number, 65 's' letters exceed the 64 allowed for --site, "30" has no
  // unit for --lease, and "31.02.2026" is a date that does not exist.
  const Case cases[] = {
      {{}, "no command given", "Try 'vudero-poll --help'."},
      {{"poll"}, "unknown command \"poll\"", "Try 'vudero-poll --help'."},
      {{"run"}, "--config is required", "Try 'vudero-poll run --help'."},
      {{"run", "--config"}, "option --config needs a value", ""},
      {{"run", "--config", "f.toml", "--once", "--once"}, "option --once given twice", ""},
      {{"run", "--config", "f.toml", "--once=yes"}, "option --once takes no value", ""},
      {{"run", "--config", "f.toml", "--jobs", "0"}, "--jobs wants a whole number from 1 to 1024, not \"0\"", ""},
      {{"run", "--config", "f.toml", "--jobs", "4x"}, "--jobs wants a whole number from 1 to 1024", ""},
      {{"run", "--config", "f.toml", "--timing", "slow"}, "--timing is fast or default", ""},
      {{"run", "--config", "f.toml", "extra"}, "unexpected argument \"extra\"", ""},
      {{"run", "--config", "f.toml", "--json"}, "unknown option --json", ""},
      {{"run", "--once", "--site", "north"}, "--config is required", "Try 'vudero-poll run --help'."},
      {{"run", "--config", "f.toml", "--site", ""}, "--site wants 1 to 64 of the letters", ""},
      {{"run", "--config", "f.toml", "--site", "north/2"}, "not \"north/2\"", ""},
      {{"run", "--config", "f.toml", "--site", std::string(65, 's')}, "--site wants 1 to 64", ""},
      {{"run", "--config", "f.toml", "--poller", ""}, "--poller wants a name", ""},
      {{"run", "--config", "f.toml", "--lease", "30"}, "--lease wants a duration such as", ""},
      {{"run", "--config", "f.toml", "--lease", "0m"}, "not \"0m\"", ""},
      {{"run", "--config", "f.toml", "--lease", "-5m"}, "not \"-5m\"", ""},
      {{"import"}, "--config is required", "Try 'vudero-poll import --help'."},
      {{"import", "--config", "f.toml", "--once"}, "unknown option --once", ""},
      {{"migrate", "--config", "f.toml"}, "unknown option --config", "Try 'vudero-poll migrate --help'."},
      {{"migrate", "sqlite:x"}, "unexpected argument \"sqlite:x\"", ""},
      {{"status", "--db", "-"}, "--db wants a file name", "Try 'vudero-poll status --help'."},
      {{"export", "--txt", "out"}, "--meter is required", "Try 'vudero-poll export --help'."},
      {{"export", "--meter", "a"}, "give one of --txt DIR, --csv KIND, --json KIND and --report KIND", ""},
      {{"export", "--meter", "a", "--txt", "d", "--csv", "daily", "--out", "f.csv"}, "give one of", ""},
      {{"export", "--meter", "a", "--csv", "weekly", "--out", "f.csv"},
       "--csv is hourly, daily, monthly or events",
       ""},
      {{"export", "--meter", "a", "--csv", "daily"}, "--out is required", ""},
      {{"export", "--meter", "a", "--txt", "d", "--out", "e"}, "--out belongs to the tables", ""},
      {{"export", "--meter", "a", "--txt", "d", "--from", "01.12.2026"}, "belong to --report", ""},
      {{"export", "--meter", "a", "--report", "monthly", "--from", "01.12.2026", "--out", "r.xlsx"},
       "--report is hourly or daily, not \"monthly\"",
       ""},
      {{"export", "--meter", "a", "--report", "hourly", "--out", "r.xlsx"}, "--from is required", ""},
      {{"export", "--meter", "a", "--report", "hourly", "--from", "31.02.2026", "--out", "r.xlsx"},
       "--from wants a date dd.mm.yyyy or yyyy-mm-dd, not \"31.02.2026\"",
       ""},
      {{"export", "--meter", "a", "--report", "hourly", "--from", "01.12.2026", "--to", "02.12.2026", "--out", "r"},
       "--to belongs to the daily report",
       ""},
      {{"export", "--meter", "a", "--txt", "d", "--unit", "3"}, "--unit wants a whole number from 0 to 2", ""},
      {{"--version", "run"}, "--version takes no arguments", ""},
      {{"help", "run", "status"}, "help takes one command at most", ""},
      {{"help", "scan"}, "unknown command \"scan\"", ""},
  };
  for (const Case& c : cases) {
    // A refused command line yields neither a command to run nor text to print.
    const ParsedPollCommandLine parsed = ParsePollCommandLine(c.args);
    // The printed argument list labels each failure, so a broken case can be found among the
    // others.
    const std::string line = ::testing::PrintToString(c.args);
    EXPECT_FALSE(parsed.command) << line;
    EXPECT_FALSE(parsed.output) << line;
    // Matched as a substring: "--jobs wants a whole number from 1 to 1024" passes whether or not
    // the refused value is quoted after it.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << line << ": " << parsed.error;
    if (!c.hint.empty()) {
      EXPECT_EQ(parsed.hint, c.hint) << line;
    }
    // Every refusal carries some hint, even where the case does not pin down its wording.
    EXPECT_FALSE(parsed.hint.empty()) << line;
  }
}

TEST(PollOptionsTest, RunTakesItsDefaultsAndItsOptions) {
  // With only --config, run takes the defaults: database sqlite:vudero-fleet.sqlite, a continuous
  // run, 32 jobs and the default timing profile.
  const auto plain = ParsePollCommandLine({"run", "--config", "fleet.toml"});
  ASSERT_TRUE(plain.command) << plain.error;
  const auto& run = std::get<RunOptions>(*plain.command);
  EXPECT_EQ(run.config, "fleet.toml");
  EXPECT_EQ(run.db, "sqlite:vudero-fleet.sqlite");
  EXPECT_FALSE(run.once);
  EXPECT_EQ(run.jobs, 32);
  // The timing profile is compared through one of its fields, its serial poll pause.
  EXPECT_EQ(run.timing.serialPollPauseMs, TimingProfile::Default().serialPollPauseMs);

  // "--config=f.toml" is taken as the value form of "--config f.toml".
  const auto full = ParsePollCommandLine(
      {"run", "--config=f.toml", "--db", "sqlite:/tmp/x.db", "--once", "--jobs", "4", "--timing", "fast"});
  ASSERT_TRUE(full.command) << full.error;
  const auto& fast = std::get<RunOptions>(*full.command);
  EXPECT_EQ(fast.config, "f.toml");
  EXPECT_EQ(fast.db, "sqlite:/tmp/x.db");
  EXPECT_TRUE(fast.once);
  EXPECT_EQ(fast.jobs, 4);
  EXPECT_EQ(fast.timing.serialPollPauseMs, TimingProfile::Fast().serialPollPauseMs);
  // Without --site, --poller and --lease, site and poller stay empty and the lease is 30 minutes.
  EXPECT_EQ(fast.site, "");
  EXPECT_EQ(fast.poller, "");
  EXPECT_EQ(fast.lease, std::chrono::minutes(30));

  // One of several pollers, its configuration in the database.
  const auto shared = ParsePollCommandLine(
      {"run", "--db", "postgresql://poller@db/fleet", "--site", "north-2.a_b", "--poller", "box-7", "--lease", "90s"});
  // Here --db is named and --config is not, and the parse succeeds with an empty config; the
  // refusals show that run with neither, even with --site, is refused.
  ASSERT_TRUE(shared.command) << shared.error;
  const auto& bound = std::get<RunOptions>(*shared.command);
  EXPECT_EQ(bound.config, "");
  EXPECT_EQ(bound.db, "postgresql://poller@db/fleet");
  EXPECT_EQ(bound.site, "north-2.a_b");
  EXPECT_EQ(bound.poller, "box-7");
  // "90s" becomes 90 seconds; the refusals show "0m" and "-5m" are not accepted.
  EXPECT_EQ(bound.lease, std::chrono::seconds(90));
}

TEST(PollOptionsTest, ImportAndMigrateNameTheirDatabase) {
  // import keeps both the file and the database it is given.
  const auto import = ParsePollCommandLine({"import", "--config", "f.toml", "--db", "sqlite:f.db"});
  ASSERT_TRUE(import.command) << import.error;
  EXPECT_EQ(std::get<ImportOptions>(*import.command).config, "f.toml");
  EXPECT_EQ(std::get<ImportOptions>(*import.command).db, "sqlite:f.db");
  // migrate with no options falls back to the same default database as run.
  const auto migrate = ParsePollCommandLine({"migrate"});
  ASSERT_TRUE(migrate.command) << migrate.error;
  EXPECT_EQ(std::get<MigrateOptions>(*migrate.command).db, "sqlite:vudero-fleet.sqlite");
}

TEST(PollOptionsTest, StatusAndExportTakeWhatTheyNeed) {
  // status takes --json and --config and still gets the default database.
  const auto status = ParsePollCommandLine({"status", "--json", "--config", "f.toml"});
  ASSERT_TRUE(status.command) << status.error;
  EXPECT_TRUE(std::get<StatusOptions>(*status.command).json);
  EXPECT_EQ(std::get<StatusOptions>(*status.command).config, "f.toml");
  EXPECT_EQ(std::get<StatusOptions>(*status.command).db, "sqlite:vudero-fleet.sqlite");

  struct Case {
    Args args;
    std::string out, csv, json;
  };
  // Each archive form fills different fields: --txt puts its folder in out and names no table,
  // --csv names its table and needs --out, and --json names a table with no out at all.
  const Case archives[] = {
      {{"export", "--meter", "m1", "--txt", "dir"}, "dir", "", ""},
      {{"export", "--meter", "m1", "--csv", "events", "--out", "e.csv"}, "e.csv", "events", ""},
      {{"export", "--meter", "m1", "--json", "daily"}, "", "", "daily"},
  };
  for (const Case& c : archives) {
    const auto parsed = ParsePollCommandLine(c.args);
    ASSERT_TRUE(parsed.command) << parsed.error;
    const auto& e = std::get<StoredExportOptions>(*parsed.command);
    // An export is either an archive or a report, never both.
    ASSERT_TRUE(e.archive);
    EXPECT_FALSE(e.report);
    EXPECT_EQ(e.meter, "m1");
    EXPECT_EQ(e.archive->out, c.out);
    EXPECT_EQ(e.archive->csvTable, c.csv);
    EXPECT_EQ(e.archive->jsonTable, c.json);
  }

  // The dates are given in both accepted forms: "2026-11-01" is turned into "01.11.2026", while
  // "15.11.2026" stays as given; --unit 0 is the low end of its 0 to 2 range.
  const auto report =
      ParsePollCommandLine({"export", "--db", "f.db", "--meter", "m1", "--unit", "0", "--report", "daily", "--from",
                            "2026-11-01", "--to", "15.11.2026", "--out", "r.xlsx", "--abonent", "A", "--site", "S"});
  ASSERT_TRUE(report.command) << report.error;
  const auto& e = std::get<StoredExportOptions>(*report.command);
  EXPECT_EQ(e.db, "f.db");
  ASSERT_TRUE(e.report);
  EXPECT_FALSE(e.archive);
  EXPECT_TRUE(e.report->daily);
  EXPECT_EQ(e.report->from, "01.11.2026");
  EXPECT_EQ(e.report->to, "15.11.2026");
  EXPECT_EQ(e.report->out, "r.xlsx");
  EXPECT_EQ(e.report->unit, 0);
  EXPECT_EQ(e.report->abonent, "A");
  EXPECT_EQ(e.report->site, "S");
}

TEST(PollOptionsTest, HelpAndVersionPrintAndRunNothing) {
  // --version yields only text to print: the program name, the version and a newline.
  const auto version = ParsePollCommandLine({"--version"});
  ASSERT_TRUE(version.output);
  EXPECT_EQ(*version.output, std::string("vudero-poll ") + kProgramVersion + "\n");
  // "--help" and "help" both give the general help, which lists the run, status and export usages,
  // each indented by two spaces.
  for (const Args& args : {Args{"--help"}, Args{"help"}}) {
    const auto help = ParsePollCommandLine(args);
    ASSERT_TRUE(help.output);
    for (const char* command : {"  vudero-poll run --config", "  vudero-poll status", "  vudero-poll export --meter"})
      EXPECT_NE(help.output->find(command), std::string::npos) << command;
  }
  // A command's help wins over its errors.
  const auto runHelp = ParsePollCommandLine({"run", "--jobs", "0", "--help"});
  ASSERT_TRUE(runHelp.output);
  EXPECT_NE(runHelp.output->find("--once"), std::string::npos);
  EXPECT_EQ(runHelp.output->find("vudero-poll status"), std::string::npos);
  // "help export" and "export -h" print the same text.
  EXPECT_EQ(*ParsePollCommandLine({"help", "export"}).output, *ParsePollCommandLine({"export", "-h"}).output);
}

}  // namespace
}  // namespace vudero::poll
