// SPDX-License-Identifier: Apache-2.0
// The command line's conventions: help on standard output, one-line
// refusals with a hint, "--opt=value", one meaning per option and the old
// spellings that still work for a while.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "../reports/export_fixture.h"
#include "cli/cli_options.h"
#include "process.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

// Each test gets a scratch directory of its own. It is the CLI's working directory, so any file
// the CLI writes lands there and goes when TearDown removes the directory and its contents.
class CliUsageTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::ScratchDir("vudero-cli-usage-"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Counts newline characters, so a last line without a newline is not counted: "a\nb\n" gives 2 and
// "a\nb" gives 1.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(CliUsageTest, HelpGoesToStandardOutputWithStatusZero) {
  struct Case {
    std::vector<std::string> args;
    std::string shows;     // a line the help must hold
    // An empty notShown skips the check: the general help lists every command, so no synopsis can
    // be absent from it.
    std::string notShown;  // another command's synopsis, absent from one command's help
  };
  // Help is shown however it is asked for: "help", "--help" or "-h" alone, "help COMMAND",
  // "COMMAND --help", and even after an argument that would be refused, such as "--frob" or "--tcp
  // nowhere".
  const Case cases[] = {
      {{"help"}, "  vudero-cli scan (--tcp", ""},
      {{"--help"}, "  vudero-cli read-indicator LINK", ""},
      {{"-h"}, "  vudero-cli clear-archives LINK", ""},
      {{"help", "read"}, "--save FILE   the data file", "vudero-cli scan"},
      {{"--help", "report"}, "[--site TEXT]", "vudero-cli read "},
      {{"read", "--help"}, "--verbose     one line per request and reply", "vudero-cli export"},
      // Asked for among other options, even refused ones.
      {{"scan", "--tcp", "nowhere", "-h"}, "[--first 1] [--last 247]", "vudero-cli read"},
      {{"set-clock", "--frob", "--help"}, "write\n  PIN of the access file", "vudero-cli scan"},
      {{"export", "--help"}, "--out FILE.csv", "vudero-cli print"},
      {{"help", "--help"}, "  vudero-cli help [COMMAND]", "vudero-cli read"},
  };
  for (const Case& c : cases) {
    // The trace names the first and last argument, such as "read --help" or "help read", which is
    // enough to tell the cases apart.
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const auto r = RunCli(c.args, dir_);
    EXPECT_EQ(r.exitCode, 0);
    // Help writes nothing on standard error, even where another argument on the same line would
    // have been refused.
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("usage:\n")) << r.out;
    EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out;
    if (!c.notShown.empty()) {
      EXPECT_EQ(r.out.find(c.notShown), std::string::npos) << r.out;
    }
  }
  // --version alone prints the program's name first and exits with 0. With an extra argument it is
  // refused, as the next test shows.
  const auto version = RunCli({"--version"}, dir_);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("vudero-cli ")) << version.out;
}

// A refusal is the reason and where to read more: two lines on standard
// error, nothing on standard output, status 2.
TEST_F(CliUsageTest, UsageErrorsAreOneLineAndAHint) {
  // Every case here is expected to be refused while the command line is read, so this address only
  // has to be well formed.
  const std::string tcp = "--tcp=127.0.0.1:1";
  // Each case holds the arguments, the reason the message must begin with and the hint it must end
  // with. Once the command is known, the hint names that command's help; otherwise it names the
  // general help.
  const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> cases{
      {{}, "no command given", "Try 'vudero-cli --help'."},
      {{"--version", "extra"}, "--version takes no arguments", "Try 'vudero-cli --help'."},
      {{"help", "frob"}, "unknown command \"frob\"", "Try 'vudero-cli --help'."},
      {{"help", "read", "scan"}, "help takes one command at most", "Try 'vudero-cli --help'."},
      {{"frob", "--help"}, "unknown command \"frob\"", "Try 'vudero-cli --help'."},
      {{"read", tcp, "--address", "1", "--save", "a.qvd", "--hours", "2"},
       "unknown option --hours",
       "Try 'vudero-cli read --help'."},
      {{"read", tcp, "--address", "1", "--save", "a.qvd", "--quiet", "--verbose"},
       "--quiet and --verbose exclude each other",
       "Try 'vudero-cli read --help'."},
      {{"read", tcp, "--address", "1", "--save=", "--json"},
       "option --save needs a value",
       "Try 'vudero-cli read --help'."},
      {{"read", tcp, "--address", "1", "--json", "--archive=yes"},
       "option --archive takes no value",
       "Try 'vudero-cli read --help'."},
      {{"read", tcp, "--address=1", "--address", "2", "--json"},
       "option --address given twice",
       "Try 'vudero-cli read --help'."},
      // An old spelling beside its new one is the same option twice.
      {{"scan", tcp, "--from", "2", "--first", "3"}, "option --first given twice", "Try 'vudero-cli scan --help'."},
      {{"scan", tcp, "--first", "9", "--to", "3"}, "--first must not be above --last", "Try 'vudero-cli scan --help'."},
      {{"report", "k.qvd", "--kind", "daily", "--from", "2026-12-01", "--out", "r.xlsx", "--address=Lenina 1", "--site",
        "x"},
       "option --site given twice",
       "Try 'vudero-cli report --help'."},
      // "-" would be a file of that name.
      {{"read", tcp, "--address", "1", "--save", "-"},
       "--save wants a file name; \"-\" (standard output) is not supported",
       "Try 'vudero-cli read --help'."},
      {{"read-indicator", tcp, "--address", "65", "--save=-"},
       "--save wants a file name",
       "Try 'vudero-cli read-indicator --help'."},
      {{"print", "k.qvd", "--pdf", "-"}, "--pdf wants a file name", "Try 'vudero-cli print --help'."},
      {{"export", "k.qvd", "--csv", "daily", "--out", "-"},
       "--out wants a file name",
       "Try 'vudero-cli export --help'."},
      {{"set-clock", tcp, "--address", "1", "--trace", "-"},
       "--trace wants a file name",
       "Try 'vudero-cli set-clock --help'."},
  };
  for (const auto& [args, why, hint] : cases) {
    SCOPED_TRACE(why);
    const auto r = RunCli(args, dir_);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // The reason follows a "vudero-cli: " prefix. Only the start is compared, so a message may go
    // on, as the "-" refusals do after "wants a file name".
    EXPECT_TRUE(r.err.starts_with("vudero-cli: " + why)) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n" + hint + "\n")) << r.err;
    // Exactly two newlines, one ending the reason and one ending the hint, so a reason must never
    // span lines.
    EXPECT_EQ(LineCount(r.err), 2U) << r.err;
  }
  // RunProgram removes its own stdin, stdout and stderr files from the directory, so anything left
  // here would have been written by the CLI itself.
  EXPECT_TRUE(fs::is_empty(dir_)) << "a refused command line writes nothing";
}

// "--opt=value" means "--opt value"; the old spellings give the new options
// and say so.
TEST(CliOptionsTest, EqualsFormAndOldSpellings) {
  // Every option here uses the equals form, and the result must match what the spaced form would
  // give.
  const auto read = ParseCommandLine(
      {"read", "--tcp=h:10001", "--address=7", "--save=k.qvd", "--attempts=3", "--trace=t=1.txt", "--verbose"});
  ASSERT_TRUE(read.command) << read.error;
  const auto& r = std::get<ReadOptions>(*read.command);
  // --tcp must fill the TcpPeer alternative of the line; std::get throws if the line holds another
  // alternative.
  EXPECT_EQ(std::get<TcpPeer>(r.link.target.line).port, 10001);
  EXPECT_EQ(r.link.target.netAddress, 7);
  EXPECT_EQ(r.save, "k.qvd");
  EXPECT_EQ(r.link.attempts, 3);
  EXPECT_EQ(r.link.trace, "t=1.txt");  // only the first "=" splits
  EXPECT_EQ(r.link.verbosity, Verbosity::Verbose);
  // Current spellings and the equals form give no warnings.
  EXPECT_TRUE(read.warnings.empty());

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> warnings;
  };
  // Both spellings must give the range 3 to 5. Only the old ones warn, one message per old option
  // in the order given, and "--to=5" shows that old spellings take the equals form too.
  const Case cases[] = {
      {{"scan", "--tcp", "h:1", "--from", "3", "--to=5"},
       {"scan --from is deprecated, use --first", "scan --to is deprecated, use --last"}},
      {{"scan", "--tcp", "h:1", "--first=3", "--last", "5"}, {}},
  };
  for (const Case& c : cases) {
    const auto scan = ParseCommandLine(c.args);
    ASSERT_TRUE(scan.command) << scan.error;
    EXPECT_EQ(std::get<ScanOptions>(*scan.command).first, 3);
    EXPECT_EQ(std::get<ScanOptions>(*scan.command).last, 5);
    EXPECT_EQ(scan.warnings, c.warnings);
  }

  // The report's --from and --to stay dates; its --address is the site, and
  // a value spelled like an old option is still a value.
  const auto report =
      ParseCommandLine({"report", "k.qvd", "--kind", "daily", "--from", "2026-12-01", "--to", "2026-12-03", "--out",
                        "r.xlsx", "--address", "Lenina 1", "--abonent", "--address"});
  EXPECT_FALSE(report.command);  // "--abonent --address": a forgotten value
  // Without the trailing "--abonent --address" the line is accepted. Here --address is the
  // report's old spelling of --site, while --from and --to keep their date meaning instead of
  // becoming scan's --first and --last.
  const auto site = ParseCommandLine({"report", "k.qvd", "--kind", "daily", "--from", "2026-12-01", "--to",
                                      "2026-12-03", "--out", "r.xlsx", "--address=Lenina 1"});
  ASSERT_TRUE(site.command) << site.error;
  EXPECT_EQ(std::get<ReportOptions>(*site.command).site, "Lenina 1");
  // The date is given as 2026-12-03 and kept as 03.12.2026, day, month and year separated by dots.
  EXPECT_EQ(std::get<ReportOptions>(*site.command).to, "03.12.2026");
  // Only --address warns, because --from and --to are the report's current spellings.
  EXPECT_EQ(site.warnings, std::vector<std::string>{"report --address is deprecated, use --site"});
}

}  // namespace
}  // namespace vudero
