// SPDX-License-Identifier: Apache-2.0
#include "cli/cli_usage.h"

#include "command_line/synopsis.h"

namespace vudero {
namespace {

// The line synopsis is used in two places: after "LINK is" in the general usage, and in the help
// of every command that is not of the Files kind.
constexpr const char* kLineSynopsis = "(--tcp HOST:PORT | --serial DEV [--baud N] [--phone NUMBER])";

// What every command over a line takes besides its own options.
constexpr const char* kLinkOptions =
    "  --address N   the device's network address, 0 to 255 (an indicator answers at 65)\n"
    "  --trace FILE  the exchange trace (default test.txt)\n"
    "  --attempts N  attempts at each block over TCP, 1 to 100, default 5 (a serial line tries 5 times)\n"
    "  --pause MS    pause after a failed attempt and between TCP receive tries, 50 to 10000 ms, default 100\n"
    "  --timing fast the short link pauses of tests against the simulator\n"
    "  --quiet       no progress on standard error\n"
    "  --verbose     one line per request and reply on standard error\n"
    "  progress goes to standard error when it is a terminal; Ctrl-C stops the operation as the\n"
    "  window's Stop does (exit status 130, 143 for SIGTERM) and replaces no file\n";

// This note is added only to the help of WritesDevice commands, after their link options.
constexpr const char* kWriteNote =
    "  reads the device's configuration first and sends only what differs from it; needs the write\n"
    "  PIN of the access file (vudero --make-access), read from the first line of --pin-file FILE or of\n"
    "  standard input, never from the command line\n";

}  // namespace

// clang-format off
const std::vector<CommandUsage> kCommandUsage{
    {"read",
     "read LINK --address N [--archive] (--save FILE | --json | both) [--trace FILE] [--attempts N]\n"
     "     [--pause MS] [--timing fast] [--quiet | --verbose]",
     "  reads a heat meter or flowmeter (--archive: with its archives)\n"
     "  --save FILE   the data file (.qvd), replaced only once the read is complete\n"
     "  --json        the device as one JSON document on standard output (keys in vudero-cli(1))\n",
     CommandKind::OverLine},
    {"read-indicator",
     "read-indicator LINK --address N [--hours DAYS] [--days N] [--months N] [--events N]\n"
     "     [--systems 1,2,...] --save FILE.bin [--trace FILE] [--attempts N] [--pause MS]\n"
     "     [--timing fast] [--quiet | --verbose]",
     "  reads an indicator's archives into a flash file (.bin), spans as the window's dialog gives them\n",
     CommandKind::OverLine},
    {"export",
     "export FILE [--system N] [--unit 0|1|2] --out DIR\n"
     "export FILE --csv hourly|daily|monthly|events [--system N] [--unit 0|1|2] --out FILE.csv\n"
     "export FILE --json hourly|daily|monthly|events [--system N] [--unit 0|1|2] [--out FILE.jsonl]",
     "  writes \"out.txt\" (and its log) into DIR, or one archive table as CSV, or as JSON Lines\n"
     "  (one record a line) to --out or standard output\n"
     "  --system N    the system of an indicator's flash file (.bin), 1 to 8; a heat meter file has one\n"
     "  --unit N      energy in MWh (0), Gcal (1, default) or GJ (2)\n",
     CommandKind::Files},
    {"print",
     "print FILE [--system N] --pdf OUT.pdf",
     "  writes the printed device-parameters form of a data file (.qvd, or .bin with --system)\n"
     "  as a one-page PDF\n",
     CommandKind::Files},
    {"report",
     "report FILE --kind hourly|daily --from DATE [--to DATE] --out REPORT.xlsx [--system N]\n"
     "     [--unit 0|1|2] [--abonent TEXT] [--site TEXT]",
     "  a spreadsheet from the report templates, filled from the file's archive:\n"
     "  --kind hourly  the 24 hours of the day --from;  --kind daily  the days --from to --to\n"
     "                 (default: the last day in the file); DATE is dd.mm.yyyy or yyyy-mm-dd\n"
     "  --abonent TEXT, --site TEXT  the subscriber and the installation's address on the report\n"
     "  --system N    the system of an indicator's flash file (.bin), 1 to 8; a heat meter file has one\n"
     "  --unit N      energy in MWh (0), Gcal (1, default) or GJ (2)\n",
     CommandKind::Files},
    {"show",
     "show FILE --json [--system N] [--unit 0|1|2]",
     "  the data file's device as one JSON document on standard output (keys in vudero-cli(1))\n",
     CommandKind::Files},
    {"scan",
     "scan (--tcp HOST:PORT | --serial DEV [--baud N]) [--first 1] [--last 247] [--timeout MS] [--quiet]",
     "  asks each address from --first to --last once for its identity and prints one line per\n"
     "  device that answers (address, kind, serial number, software version); a line per address goes\n"
     "  to standard error unless --quiet, and the exit status is 1 when no device answered\n"
     "  --timeout MS  the wait per address (default 150 ms over TCP, longer on a slow serial line)\n",
     CommandKind::Files},
    {"write-config",
     "write-config FILE.qvd LINK --address N [--all] [--pin-file FILE] [--trace FILE] [--attempts N]\n"
     "     [--pause MS] [--timing fast] [--quiet | --verbose]",
     "  writes the file's settings (not its serial number, ADC registers or verification time);\n"
     "  --all rewrites every window\n",
     CommandKind::WritesDevice},
    {"set-clock",
     "set-clock LINK --address N [--pin-file FILE] [--trace FILE] [--attempts N] [--pause MS]\n"
     "     [--timing fast] [--quiet | --verbose]",
     "  sets the device clock to this computer's local time\n",
     CommandKind::WritesDevice},
    {"clear-archives",
     "clear-archives LINK --address N --yes [--pin-file FILE] [--trace FILE] [--attempts N]\n"
     "     [--pause MS] [--timing fast] [--quiet | --verbose]",
     "  erases the device's archives; refused without --yes\n",
     CommandKind::WritesDevice},
    {"help", "help [COMMAND]", "  the usage of every command, or of one\n", CommandKind::Files},
};
// clang-format on

const CommandUsage* FindCommand(const std::string& name) {
  // The search is linear and returns the first exact match, including "help". The returned pointer
  // points into the static table and stays valid for the program's lifetime.
  for (const CommandUsage& command : kCommandUsage)
    if (name == command.name) return &command;
  // An unknown name gives nullptr; both kUsageBook and UsageHint rely on this to tell known
  // commands from unknown ones.
  return nullptr;
}

namespace {

std::string Synopsis(const CommandUsage& command) {
  // SynopsisLines puts the program name before the synopsis lines.
  return command_line::SynopsisLines("vudero-cli", command.synopsis);
}

}  // namespace

// The general usage lists every synopsis in table order, then the help/version line. The line
// syntax and the shared link options follow once, rather than being repeated for each command.
std::string UsageText() {
  std::string text = "usage:\n";
  for (const CommandUsage& command : kCommandUsage) text += Synopsis(command);
  text += "  vudero-cli --help | --version\n";
  text += std::string("LINK is ") + kLineSynopsis + "\n";
  text += "options of the commands over a line:\n";
  text += kLinkOptions;
  text += "Run 'vudero-cli help COMMAND' for what a command does and its own options.\n";
  return text;
}

// Files commands get only their synopsis and details. OverLine commands also get LINK and the link
// options, and WritesDevice commands get both of those plus the write note. scan is listed as
// Files, so its help shows only its own synopsis, which spells out its line.
std::string UsageText(const CommandUsage& command) {
  std::string text = "usage:\n" + Synopsis(command) + command.details;
  if (command.kind != CommandKind::Files) {
    text += std::string("  LINK is ") + kLineSynopsis + "\n";
    text += kLinkOptions;
  }
  if (command.kind == CommandKind::WritesDevice) text += kWriteNote;
  return text;
}

std::string UsageHint(const std::string& commandName) {
  // "help" is excluded so that a refusal after "help" points to the general usage. For example,
  // "export" gives "Try 'vudero-cli export --help'.", while an unknown name gives the general
  // hint.
  if (FindCommand(commandName) != nullptr && commandName != "help")
    return "Try 'vudero-cli " + commandName + " --help'.";
  return "Try 'vudero-cli --help'.";
}

}  // namespace vudero
