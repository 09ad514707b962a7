// SPDX-License-Identifier: Apache-2.0
#include "poll/poll_usage.h"

#include "command_line/synopsis.h"

namespace vudero::poll {

// clang-format off
const std::vector<PollCommandUsage> kPollCommandUsage{
    {"run",
     "run --config FILE [--db URL] [--once] [--jobs N] [--timing fast|default]\n"
     "     [--site NAME] [--poller NAME] [--lease DURATION]\n"
     "run --db URL [--once] [--jobs N] [--timing fast|default] [--site NAME] [--poller NAME]\n"
     "     [--lease DURATION]",
     "  reads every meter of the configuration (TOML) that is due and stores what it read; without\n"
     "  --once it keeps to the configuration's schedule until Ctrl-C or SIGTERM, which let the running\n"
     "  reads end at their next exchange (exit status 130, 143 for SIGTERM; a second signal ends at once)\n"
     "  --config FILE the configuration; without it, the one imported into the database (--db)\n"
     "  --db URL      the database: sqlite:PATH or a path (default sqlite:vudero-fleet.sqlite), or\n"
     "                postgresql://USER@HOST/NAME, its password never in the URL: passfile=, ~/.pgpass\n"
     "                or PGPASSWORD\n"
     "  --once        one round, then end: exit status 0 when every due meter was read, 1 when one failed\n"
     "  --jobs N      lines read at once, 1 to 1024 (default 32); the meters of one line one after another\n"
     "  --timing fast the short link pauses of tests against the simulator\n"
     "  several pollers share one database: each claims a meter before it reads it, so no meter is\n"
     "  read twice; a poller that dies holds its meters until their leases run out\n"
     "  --site NAME   the site whose serial lines and modems this poller reaches (default none: TCP\n"
     "                meters and the meters without \"site\")\n"
     "  --poller NAME this poller's name among those on the database (default HOST:PID)\n"
     "  --lease DURATION  how long a claim holds a meter, \"90s\", \"30m\", \"2h\" (default 30m): longer\n"
     "                than the slowest read\n"},
    {"import",
     "import --config FILE [--db URL]",
     "  checks the configuration as run does and keeps it in the database with its meters, so that\n"
     "  every poller started without --config reads the same list; prints how many meters\n"},
    {"migrate",
     "migrate [--db URL]",
     "  brings the database to this program's schema and prints its version; a database newer than\n"
     "  this program is refused (exit status 1)\n"},
    {"status",
     "status [--db URL] [--json] [--config FILE]",
     "  one line per stored meter: its link (and site), serial number, last success, last attempt and\n"
     "  its result, records stored per archive, the poller that holds it now, and the marks OVERDUE (no success for twice its interval, or for\n"
     "  a day without --config) and FAILING (its last attempt failed); --json: one JSON document\n"},
    {"export",
     "export --meter ID [--db URL] [--unit 0|1|2] --txt DIR\n"
     "export --meter ID [--db URL] [--unit 0|1|2] --csv hourly|daily|monthly|events --out FILE.csv\n"
     "export --meter ID [--db URL] [--unit 0|1|2] --json hourly|daily|monthly|events [--out FILE.jsonl]\n"
     "export --meter ID [--db URL] [--unit 0|1|2] --report hourly|daily --from DATE [--to DATE]\n"
     "     --out REPORT.xlsx [--abonent TEXT] [--site TEXT]",
     "  the meter's stored state, written as vudero-cli export and report write it for a data file:\n"
     "  \"out.txt\" (and its log) into DIR, one archive table as CSV or JSON Lines, or a spreadsheet\n"
     "  report (hourly: the day --from; daily: --from to --to); DATE is dd.mm.yyyy or yyyy-mm-dd\n"
     "  --unit N      energy in MWh (0), Gcal (1, default) or GJ (2)\n"},
    {"help", "help [COMMAND]", "  the usage of every command, or of one\n"},
};
// clang-format on

const PollCommandUsage* FindPollCommand(const std::string& name) {
  // The lookup is an exact match over the table in order, "help" included. The pointer is into the
  // static table, so it stays valid for the program's life.
  for (const PollCommandUsage& command : kPollCommandUsage)
    if (name == command.name) return &command;
  // nullptr marks an unknown name, which the usage book turns into no text.
  return nullptr;
}

namespace {

std::string Synopsis(const PollCommandUsage& command) {
  // A synopsis may hold several forms, one per line, as run and export do; SynopsisLines gets them
  // all along with the program name.
  return command_line::SynopsisLines("vudero-poll", command.synopsis);
}

}  // namespace

std::string PollUsageText() {
  std::string text = "usage:\n";
  // Commands appear in the table's order, each with its synopsis only; their details are left to
  // 'help COMMAND'.
  for (const PollCommandUsage& command : kPollCommandUsage) text += Synopsis(command);
  // The --help and --version forms come last, after every command.
  text += "  vudero-poll --help | --version\n";
  text += "Run 'vudero-poll help COMMAND' for what a command does and its own options.\n";
  return text;
}

// One command's usage is its synopsis followed by its details, without the general footer.
std::string PollUsageText(const PollCommandUsage& command) { return "usage:\n" + Synopsis(command) + command.details; }

std::string PollUsageHint(const std::string& commandName) {
  // A refused known command points to its own help, for example "Try 'vudero-poll export
  // --help'.", while "help" and unknown names get the general hint.
  if (FindPollCommand(commandName) != nullptr && commandName != "help")
    return "Try 'vudero-poll " + commandName + " --help'.";
  // An empty name, as when no argument was given, also ends here.
  return "Try 'vudero-poll --help'.";
}

}  // namespace vudero::poll
