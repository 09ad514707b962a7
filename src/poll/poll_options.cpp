// SPDX-License-Identifier: Apache-2.0
#include "poll/poll_options.h"

#include "command_line/help_request.h"
#include "command_line/option_reader.h"
#include "fleet_plan/duration_text.h"
#include "fleet_plan/fleet_config.h"
#include "poll/poll_usage.h"
#include "reports/csv_export.h"
#include "version/program_version.h"

namespace vudero::poll {
namespace {

using command_line::Integer;
using command_line::NoPositional;
using command_line::OptionMap;
using command_line::Refused;
using command_line::Required;
using command_line::TableDate;

// This group is passed to every command's collection, next to that command's own valued options
// and flags.
const std::vector<std::string> kOutputOptions{"--out", "--txt", "--db"};

OptionMap Collect(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags) {
  std::vector<std::string> positional;
  // Reading starts at index 1, past the command name, and any positional argument is refused.
  OptionMap options = command_line::Collect(args, 1, {valued, flags, kOutputOptions}, positional);
  NoPositional(positional);
  return options;
}

std::string Db(const OptionMap& options) {
  // --db falls back to fleet::kDefaultStoreUrl when it is absent.
  return options.count("--db") ? options.at("--db") : std::string(fleet::kDefaultStoreUrl);
}

RunOptions ParseRun(const std::vector<std::string>& args) {
  const OptionMap options =
      Collect(args, {"--config", "--db", "--jobs", "--timing", "--site", "--poller", "--lease"}, {"--once"});
  RunOptions run;
  // The default database is a file of this folder: the configuration of a
  // poller without a file comes from a database named on purpose (the
  // usage shows both forms).
  if (!options.count("--config") && !options.count("--db")) throw Refused{"--config is required"};
  if (options.count("--config")) run.config = options.at("--config");
  run.db = Db(options);
  if (auto it = options.find("--site"); it != options.end()) {
    // IsSiteName decides which names are allowed; the refusal spells out the rule and echoes the
    // text given.
    if (!fleet::IsSiteName(it->second))
      throw Refused{"--site wants 1 to 64 of the letters A-Z a-z, digits and . _ -, not \"" + it->second + "\""};
    run.site = it->second;
  }
  if (auto it = options.find("--poller"); it != options.end()) {
    // An empty name is refused here; left empty, the poller's name would become HOST:PID.
    if (it->second.empty()) throw Refused{"--poller wants a name"};
    run.poller = it->second;
  }
  if (auto it = options.find("--lease"); it != options.end()) {
    // ParseDuration accepts forms such as "90s", "30m" or "2h", and anything it cannot read is
    // refused.
    const auto lease = fleet::ParseDuration(it->second);
    if (!lease)
      throw Refused{"--lease wants a duration such as \"90s\", \"30m\" or \"2h\", not \"" + it->second + "\""};
    run.lease = *lease;
  }
  run.once = options.count("--once") != 0;
  // --jobs is read by Integer, bounded to 1 through 1024.
  if (auto it = options.find("--jobs"); it != options.end()) run.jobs = Integer("--jobs", it->second, 1, 1024);
  if (auto it = options.find("--timing"); it != options.end()) {
    // Only these two words are accepted; "default" keeps the profile RunOptions already starts
    // with.
    if (it->second != "fast" && it->second != "default") throw Refused{"--timing is fast or default"};
    if (it->second == "fast") run.timing = TimingProfile::Fast();
  }
  return run;
}

ImportOptions ParseImport(const std::vector<std::string>& args) {
  const OptionMap options = Collect(args, {"--config", "--db"}, {});
  // Required refuses a missing --config, while the database stays optional.
  return {Required(options, "--config"), Db(options)};
}

// migrate accepts no option but --db.
MigrateOptions ParseMigrate(const std::vector<std::string>& args) { return {Db(Collect(args, {"--db"}, {}))}; }

StatusOptions ParseStatus(const std::vector<std::string>& args) {
  const OptionMap options = Collect(args, {"--db", "--config"}, {"--json"});
  StatusOptions status;
  status.db = Db(options);
  status.json = options.count("--json") != 0;
  if (options.count("--config")) status.config = options.at("--config");
  return status;
}

std::string TableKind(const OptionMap& options, const std::string& option) {
  const std::string& kind = options.at(option);
  // The name is checked against the archive table kinds but returned as typed.
  if (!ArchiveTableKindByName(kind)) throw Refused{option + " is hourly, daily, monthly or events"};
  return kind;
}

ReportOrder ParseReportOrder(const OptionMap& options, int unit) {
  ReportOrder order;
  const std::string& kind = options.at("--report");
  // Only hourly and daily reports exist. The hourly one covers the single day given by --from, so
  // --to is refused for it.
  if (kind != "hourly" && kind != "daily") throw Refused{"--report is hourly or daily, not \"" + kind + "\""};
  order.daily = kind == "daily";
  order.from = TableDate("--from", Required(options, "--from"));
  if (auto it = options.find("--to"); it != options.end()) {
    if (!order.daily) throw Refused{"--to belongs to the daily report; the hourly report covers one day"};
    order.to = TableDate("--to", it->second);
  }
  order.out = Required(options, "--out");
  // e.unit is parsed before this call, so a given --unit reaches the report too; otherwise it is
  // 1.
  order.unit = unit;
  if (auto it = options.find("--abonent"); it != options.end()) order.abonent = it->second;
  if (auto it = options.find("--site"); it != options.end()) order.site = it->second;
  return order;
}

StoredExportOptions ParseExport(const std::vector<std::string>& args) {
  const OptionMap options = Collect(args,
                                    {"--db", "--meter", "--unit", "--csv", "--json", "--txt", "--report", "--from",
                                     "--to", "--out", "--abonent", "--site"},
                                    {});
  StoredExportOptions e;
  e.db = Db(options);
  e.meter = Required(options, "--meter");
  if (auto it = options.find("--unit"); it != options.end()) e.unit = Integer("--unit", it->second, 0, 2);
  // Exactly one output form must be given: --csv and --json together count 2 and are refused, and
  // so is none.
  int formats = 0;
  for (const char* format : {"--csv", "--json", "--txt", "--report"})
    formats += static_cast<int>(options.count(format));
  if (formats != 1) throw Refused{"give one of --txt DIR, --csv KIND, --json KIND and --report KIND"};
  // These options are collected before the report branch and used only when that branch is not
  // taken; they are then refused.
  const bool reportOnly =
      options.count("--from") || options.count("--to") || options.count("--abonent") || options.count("--site");
  if (options.count("--report")) {
    e.report = ParseReportOrder(options, e.unit);
    return e;
  }
  if (reportOnly) throw Refused{"--from, --to, --abonent and --site belong to --report"};
  ArchiveExportRequest archive;
  if (options.count("--txt")) {
    // --txt names a folder for "out.txt", so an --out beside it is refused.
    if (options.count("--out")) throw Refused{"--txt names the folder of \"out.txt\"; --out belongs to the tables"};
    archive.out = options.at("--txt");
  } else if (options.count("--csv")) {
    archive.csvTable = TableKind(options, "--csv");
    // A CSV table needs a file, while JSON Lines may go to standard output.
    archive.out = Required(options, "--out");
  } else {
    archive.jsonTable = TableKind(options, "--json");
    // Without --out the lines go to standard output, for a pipe.
    if (options.count("--out")) archive.out = options.at("--out");
  }
  e.archive = archive;
  return e;
}

// The version line, the full usage, and a lookup of one command's usage for HelpOrVersion; the
// lookup gives nothing for an unknown name.
const command_line::UsageBook kUsageBook{
    std::string("vudero-poll ") + kProgramVersion + "\n",
    [] { return PollUsageText(); },
    [](const std::string& name) -> std::optional<std::string> {
      const PollCommandUsage* command = FindPollCommand(name);
      if (command == nullptr) return std::nullopt;
      return PollUsageText(*command);
    },
};

PollCommand ParseCommand(const std::vector<std::string>& args) {
  const std::string& name = args.front();
  // The first argument picks the parser, and each parser reads the whole list again.
  if (name == "run") return ParseRun(args);
  if (name == "status") return ParseStatus(args);
  if (name == "export") return ParseExport(args);
  if (name == "import") return ParseImport(args);
  if (name == "migrate") return ParseMigrate(args);
  throw Refused{"unknown command \"" + name + "\""};
}

}  // namespace

ParsedPollCommandLine ParsePollCommandLine(const std::vector<std::string>& args) {
  ParsedPollCommandLine parsed;
  try {
    // When HelpOrVersion finds help or version text, no command is parsed at all.
    parsed.output = command_line::HelpOrVersion(args, kUsageBook);
    if (!parsed.output) parsed.command = ParseCommand(args);
  } catch (const Refused& r) {
    parsed.error = r.why;
    // The hint names the first argument's command when there is one; an empty command line gets
    // the general hint.
    parsed.hint = PollUsageHint(args.empty() ? std::string() : args.front());
  }
  return parsed;
}

}  // namespace vudero::poll
