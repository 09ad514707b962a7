// SPDX-License-Identifier: Apache-2.0
#include "cli/cli_options.h"

#include <algorithm>

#include "archive/archive_span_choice.h"
#include "cli/cli_usage.h"
#include "command_line/help_request.h"
#include "command_line/option_reader.h"
#include "reports/csv_export.h"
#include "reports/data_files.h"
#include "reports/report_dates.h"
#include "reports/report_sheet.h"
#include "version/program_version.h"

namespace vudero {

namespace {

using command_line::Integer;
using command_line::NoPositional;
using command_line::OptionMap;
using command_line::Refused;
using command_line::Required;
using command_line::TableDate;

// Outputs that "-" would turn into a file of that name: standard output is
// not one of the places these formats go.
const std::vector<std::string> kOutputOptions{"--save", "--out", "--pdf", "--trace"};

// Each command's parser goes through this wrapper so that the same output list is applied to all
// of them; every caller passes 1 as `from`, which skips the command name in args[0].
OptionMap Collect(const std::vector<std::string>& args, std::size_t from, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags, std::vector<std::string>& positional) {
  return command_line::Collect(args, from, {valued, flags, kOutputOptions}, positional);
}

// The valued options of every command over a line. WriteValued drops --save from them, and
// ParseReadIndicator adds its span options to them.
const std::vector<std::string> kLinkValued{"--tcp",  "--serial", "--baud",     "--phone", "--address",
                                           "--save", "--trace",  "--attempts", "--pause", "--timing"};
const std::vector<std::string> kLinkFlags{"--quiet", "--verbose"};

// Giving neither flag yields Normal, and giving both is refused rather than letting one win.
Verbosity ParseVerbosity(const OptionMap& options) {
  const bool quiet = options.count("--quiet") != 0;
  const bool verbose = options.count("--verbose") != 0;
  if (quiet && verbose) throw Refused{"--quiet and --verbose exclude each other"};
  return quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
}

// The link options with a command's own flags.
std::vector<std::string> LinkFlags(std::vector<std::string> own) {
  own.insert(own.end(), kLinkFlags.begin(), kLinkFlags.end());
  return own;
}

// --tcp HOST:PORT, or --serial DEV with --baud and --phone.
std::variant<SerialLine, TcpPeer> ParseLine(const OptionMap& options) {
  // The line kind is decided by which of the two options is present, before any of their values is
  // looked at.
  const bool tcp = options.count("--tcp") != 0;
  const bool serial = options.count("--serial") != 0;
  // The equality catches both cases at once: both options given, or neither.
  if (tcp == serial) throw Refused{"give exactly one of --tcp HOST:PORT and --serial DEV"};
  if (tcp) {
    if (options.count("--baud") || options.count("--phone")) throw Refused{"--baud and --phone belong to --serial"};
    const std::string& hostPort = options.at("--tcp");
    // The split is at the last colon, so "host:502" gives host "host" and port 502, and a host
    // that itself holds colons keeps them. A colon at position 0 would leave an empty host, so it
    // is refused.
    const auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) throw Refused{"--tcp wants HOST:PORT, not \"" + hostPort + "\""};
    // The port must lie between 1 and 65535; the host part is passed on unchecked.
    return TcpPeer{hostPort.substr(0, colon), Integer("the TCP port", hostPort.substr(colon + 1), 1, 65535)};
  }
  // --baud and --phone are optional; without them the SerialLine keeps its own defaults.
  SerialLine line;
  line.port = Required(options, "--serial");
  // The baud rate must lie between 300 and 115200.
  if (auto it = options.find("--baud"); it != options.end()) line.baud = Integer("--baud", it->second, 300, 115200);
  if (auto it = options.find("--phone"); it != options.end()) line.phone = it->second;
  return line;
}

// The link options are parsed in a fixed order: line, address, trace, attempts, pause, timing,
// verbosity. The first refusal met is the one reported.
LinkOptions ParseLink(const OptionMap& options) {
  LinkOptions link;
  link.target.line = ParseLine(options);
  // --address is required for every command over a line, from 0 to 255.
  link.target.netAddress = Integer("--address", Required(options, "--address"), 0, 255);
  if (auto it = options.find("--trace"); it != options.end()) link.trace = Required(options, "--trace");
  if (auto it = options.find("--attempts"); it != options.end())
    link.attempts = Integer("--attempts", it->second, kRepeatMin, kRepeatMax);
  if (auto it = options.find("--pause"); it != options.end())
    link.pauseMs = Integer("--pause", it->second, kPauseMin, kPauseMax);
  // "default" is accepted but changes nothing, since LinkOptions already starts with the default
  // profile; any other word is refused.
  if (auto it = options.find("--timing"); it != options.end()) {
    if (it->second != "fast" && it->second != "default") throw Refused{"--timing is fast or default"};
    if (it->second == "fast") link.timing = TimingProfile::Fast();
  }
  link.verbosity = ParseVerbosity(options);
  return link;
}

// Besides the link options, a read takes --archive and --json as flags and --save as its output;
// positional arguments are refused.
ReadOptions ParseRead(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, kLinkValued, LinkFlags({"--archive", "--json"}), positional);
  NoPositional(positional);
  ReadOptions r;
  r.link = ParseLink(options);
  r.archive = options.count("--archive") != 0;
  r.json = options.count("--json") != 0;
  // --save is required unless --json is given alone. For example, "--json" leaves save empty,
  // "--json --save f.qvd" does both, and giving neither makes Required refuse for the missing
  // --save.
  if (!r.json || options.count("--save")) r.save = Required(options, "--save");
  // Saved under ".bin" the file would be taken for a flash file and refused.
  if (IsFlashFileName(r.save)) throw Refused{"a heat meter data file must not end in \".bin\""};
  return r;
}

// "1,3" -> systems 1 and 3 on, the others off.
std::array<std::int32_t, 6> ParseSystems(const std::string& text) {
  std::array<std::int32_t, 6> on{};
  std::size_t start = 0;
  // The loop runs while start is at most the text's size, so a trailing comma still yields one
  // more, empty item, which goes to Integer like any other.
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Each item is range-checked against the dialog's system count before it is used as an index.
    on[static_cast<std::size_t>(Integer("--systems", item, 1, ArchiveSpanChoice::kSystems) - 1)] = 1;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return on;
}

// A read-indicator takes the link options plus the four span counts and --systems, and it must
// save to a flash file.
ReadIndicatorOptions ParseReadIndicator(const std::vector<std::string>& args) {
  std::vector<std::string> valued = kLinkValued;
  valued.insert(valued.end(), {"--hours", "--days", "--months", "--events", "--systems"});
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, valued, kLinkFlags, positional);
  NoPositional(positional);
  ReadIndicatorOptions r;
  r.link = ParseLink(options);
  r.save = Required(options, "--save");
  // The name is checked here, before any span option is parsed.
  if (!IsFlashFileName(r.save)) throw Refused{"a flash file must end in \".bin\" to open again"};

  // The counts go through the span dialog's own logic, so that hours are
  // days times 24 and events are the dialog's value divided by 6.
  ArchiveSpanChoice choice;
  // The loop index is the kind passed to SetCount and the index into kSpanLimits, so the order
  // hours, days, months, events must match both. Each count runs from 0 up to its kind's maximum.
  const char* const kinds[] = {"--hours", "--days", "--months", "--events"};
  for (int kind = 0; kind < 4; ++kind) {
    if (auto it = options.find(kinds[kind]); it != options.end())
      choice.SetCount(kind, Integer(kinds[kind], it->second, 0, kSpanLimits[kind].maximum));
  }
  // Without --systems, the choice keeps its own system selection.
  if (auto it = options.find("--systems"); it != options.end()) {
    const auto on = ParseSystems(it->second);
    for (int s = 0; s < ArchiveSpanChoice::kSystems; ++s) choice.SetSystem(s, on[s] != 0);
  }
  // The span is whatever the dialog logic derives from the counts and systems set above.
  r.span = choice.SpanToRead();
  return r;
}

// --system N (1..8) of a flash file; a heat meter file holds one system,
// so only 1 names anything in it.
int ParseSystem(const OptionMap& options, const std::string& file) {
  // Without --system, the first system is chosen.
  const auto it = options.find("--system");
  if (it == options.end()) return 1;
  const int system = Integer("--system", it->second, 1, kSystemCount);
  // For example, "--system 3" is refused for a ".qvd" file but accepted for a ".bin" file, and
  // "--system 1" is accepted for either.
  if (system != 1 && !IsFlashFileName(file))
    throw Refused{"--system " + it->second + ": " + file + " holds one system; others are in a flash file (.bin)"};
  return system;
}

// An export has three forms. The --json form returns early with an optional --out. Otherwise --out
// is required, and it is a directory for out.txt or, with --csv, the CSV file.
ExportOptions ParseExport(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, {"--system", "--unit", "--out", "--csv", "--json"}, {}, positional);
  if (positional.size() != 1) throw Refused{"export wants exactly one data file"};
  ExportOptions e;
  e.file = positional.front();
  e.system = ParseSystem(options, e.file);
  if (auto it = options.find("--unit"); it != options.end()) e.unit = Integer("--unit", it->second, 0, 2);
  // --csv and --json are refused together before either table name is checked.
  if (options.count("--csv") && options.count("--json")) throw Refused{"give one of --csv and --json"};
  if (auto it = options.find("--json"); it != options.end()) {
    // The table name must be one that ArchiveTableKindByName knows; the name is stored as text.
    if (!ArchiveTableKindByName(it->second)) throw Refused{"--json is hourly, daily, monthly or events"};
    e.jsonTable = it->second;
    // Without --out the lines go to standard output, for a pipe.
    if (options.count("--out")) e.outDir = Required(options, "--out");
    return e;
  }
  // This point is reached only without --json, so --out is required here whether or not --csv
  // follows.
  e.outDir = Required(options, "--out");
  if (auto it = options.find("--csv"); it != options.end()) {
    if (!ArchiveTableKindByName(it->second)) throw Refused{"--csv is hourly, daily, monthly or events"};
    e.csvTable = it->second;
  }
  return e;
}

// A print takes exactly one data file and a required --pdf; --system follows the same flash-file
// rule as the other file commands.
PrintOptions ParsePrint(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, {"--system", "--pdf"}, {}, positional);
  if (positional.size() != 1) throw Refused{"print wants exactly one data file"};
  PrintOptions p;
  p.file = positional.front();
  p.system = ParseSystem(options, p.file);
  p.pdf = Required(options, "--pdf");
  return p;
}

// A daily report holds as many days as its template has rows; a longer span
// is refused before anything is opened rather than cut short.
void RefuseLongDailySpan(const std::string& from, const std::string& to) {
  // Dates that do not parse skip the check. ParseReport has already passed both through TableDate
  // before calling here.
  const auto first = ParseReportDate(from);
  const auto last = ParseReportDate(to);
  if (!first || !last) return;
  // The count includes both ends: the same day for both gives 0 + 1 = 1, and two consecutive days
  // give 2. A reversed span gives a count of 0 or less and is not refused here.
  const auto days = (*last - *first) / std::chrono::days{1} + 1;
  if (days > kDailyReportDays)
    throw Refused{"a daily report holds at most " + std::to_string(kDailyReportDays) + " days; " + from + " to " + to +
                  " is " + std::to_string(days)};
}

// A report takes one data file, a kind, a start date and an output; --to is allowed only for daily
// reports.
ReportOptions ParseReport(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(
      args, 1, {"--kind", "--from", "--to", "--out", "--system", "--unit", "--abonent", "--site"}, {}, positional);
  if (positional.size() != 1) throw Refused{"report wants exactly one data file"};
  ReportOptions r;
  r.file = positional.front();
  r.system = ParseSystem(options, r.file);
  const std::string kind = Required(options, "--kind");
  // Only "hourly" and "daily" are accepted, and the choice is kept as the daily flag.
  if (kind != "hourly" && kind != "daily") throw Refused{"--kind is hourly or daily, not \"" + kind + "\""};
  r.daily = kind == "daily";
  r.from = TableDate("--from", Required(options, "--from"));
  if (auto it = options.find("--to"); it != options.end()) {
    // An hourly report given --to is refused before the --to date is parsed.
    if (!r.daily) throw Refused{"--to belongs to the daily report; the hourly report covers one day"};
    r.to = TableDate("--to", it->second);
    // The length limit is checked only when --to is given; without it, r.to stays empty.
    RefuseLongDailySpan(r.from, r.to);
  }
  r.out = Required(options, "--out");
  if (auto it = options.find("--unit"); it != options.end()) r.unit = Integer("--unit", it->second, 0, 2);
  if (auto it = options.find("--abonent"); it != options.end()) r.abonent = it->second;
  if (auto it = options.find("--site"); it != options.end()) r.site = it->second;
  return r;
}

// show takes one data file and prints JSON only, so the --json flag is required even though it
// selects nothing.
ShowOptions ParseShow(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, {"--system", "--unit"}, {"--json"}, positional);
  if (positional.size() != 1) throw Refused{"show wants exactly one data file"};
  // The --json check comes before --system is parsed, so a missing --json is reported first.
  if (options.count("--json") == 0) throw Refused{"show prints JSON only; give --json"};
  ShowOptions s;
  s.file = positional.front();
  s.system = ParseSystem(options, s.file);
  if (auto it = options.find("--unit"); it != options.end()) s.unit = Integer("--unit", it->second, 0, 2);
  return s;
}

// A scan parses its line with ParseLine but takes no address, trace, attempts, pause or timing;
// --quiet is its only flag.
ScanOptions ParseScan(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options =
      Collect(args, 1, {"--tcp", "--serial", "--baud", "--first", "--last", "--timeout"}, {"--quiet"}, positional);
  NoPositional(positional);
  ScanOptions scan;
  scan.line = ParseLine(options);
  if (auto it = options.find("--first"); it != options.end()) scan.first = Integer("--first", it->second, 1, 255);
  if (auto it = options.find("--last"); it != options.end()) scan.last = Integer("--last", it->second, 1, 255);
  // The comparison runs after the defaults have been applied. For example, "--first 200" alone
  // passes against the default last of 247, while "--first 20 --last 10" is refused.
  if (scan.first > scan.last) throw Refused{"--first must not be above --last"};
  if (options.count("--quiet")) scan.verbosity = Verbosity::Quiet;
  // The timeout runs from 10 to 10000 ms; without --timeout it stays 0.
  if (auto it = options.find("--timeout"); it != options.end())
    scan.timeoutMs = Integer("--timeout", it->second, 10, 10000);
  return scan;
}

// The options of a write: those of a read without --save, and the PIN's file.
std::vector<std::string> WriteValued() {
  // --pin-file comes first, then every link option except --save. The list is built anew on each
  // call.
  std::vector<std::string> valued{"--pin-file"};
  for (const auto& option : kLinkValued)
    if (option != "--save") valued.push_back(option);
  return valued;
}

std::string PinFile(const OptionMap& options) {
  // An absent --pin-file gives an empty string.
  return options.count("--pin-file") ? Required(options, "--pin-file") : std::string();
}

WriteConfigOptions ParseWriteConfig(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, WriteValued(), LinkFlags({"--all"}), positional);
  if (positional.size() != 1) throw Refused{"write-config wants exactly one data file"};
  WriteConfigOptions w;
  w.file = positional.front();
  // A flash file is refused before the link options are parsed, so this refusal comes ahead of any
  // link error.
  if (IsFlashFileName(w.file)) throw Refused{"write-config takes a heat meter data file, not a flash file"};
  w.link = ParseLink(options);
  w.all = options.count("--all") != 0;
  w.pinFile = PinFile(options);
  return w;
}

SetClockOptions ParseSetClock(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, WriteValued(), kLinkFlags, positional);
  NoPositional(positional);
  // The link is parsed before the PIN file, since the braces fix the order of evaluation.
  return SetClockOptions{ParseLink(options), PinFile(options)};
}

ClearArchivesOptions ParseClearArchives(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, WriteValued(), LinkFlags({"--yes"}), positional);
  NoPositional(positional);
  // The link options are parsed before the --yes check, so a bad link option is reported even when
  // --yes is also missing.
  ClearArchivesOptions c{ParseLink(options), PinFile(options)};
  if (options.count("--yes") == 0) throw Refused{"clear-archives erases the device's archives; confirm with --yes"};
  return c;
}

// Old spellings that keep working for one release, with a warning.
struct Renamed {
  // The command name that the renaming applies to, matched against args[0].
  const char* command;
  const char* old;
  const char* now;
};
// Each entry renames an old option for one command only; for example, --from becomes --first only
// after "scan".
constexpr Renamed kRenamed[] = {
    {"report", "--address", "--site"},
    {"scan", "--from", "--first"},
    {"scan", "--to", "--last"},
};

// Each old spelling (alone or with "=VALUE") turned into the new one.
std::vector<std::string> WithCurrentNames(std::vector<std::string> args, std::vector<std::string>& warnings) {
  // Index 0 is the command name and is never renamed.
  for (std::size_t i = 1; i < args.size(); ++i) {
    for (const Renamed& r : kRenamed) {
      const std::string old = r.old;
      std::string& a = args[i];
      // rfind(old, 0) tests whether the argument starts with the old name. The command must also
      // match, so "--from" after "report" stays as it is.
      if (args.front() != r.command || a.rfind(old, 0) != 0) continue;
      // A bare prefix is not enough: "--address" and "--address=5" match, but "--address-x" does
      // not.
      if (a.size() != old.size() && a[old.size()] != '=') continue;
      // Any "=VALUE" tail is kept, so "--from=5" becomes "--first=5".
      a = r.now + a.substr(old.size());
      warnings.push_back(std::string(r.command) + " " + old + " is deprecated, use " + r.now);
      // The value after an option is not an option, whatever it spells.
      if (a.find('=') == std::string::npos) ++i;
      // One rename is made per argument; the remaining entries are not tried on it.
      break;
    }
  }
  return args;
}

// The version line, the general usage, and a per-command usage that is empty for a name
// FindCommand does not know.
const command_line::UsageBook kUsageBook{
    std::string("vudero-cli ") + kProgramVersion + "\n",
    [] { return UsageText(); },
    [](const std::string& name) -> std::optional<std::string> {
      const CommandUsage* command = FindCommand(name);
      if (command == nullptr) return std::nullopt;
      return UsageText(*command);
    },
};

// The command is chosen by exact match on args[0]; any name without a branch here is refused.
CliCommand ParseCommand(const std::vector<std::string>& args) {
  const std::string& name = args.front();
  if (name == "read") return ParseRead(args);
  if (name == "read-indicator") return ParseReadIndicator(args);
  if (name == "export") return ParseExport(args);
  if (name == "print") return ParsePrint(args);
  if (name == "report") return ParseReport(args);
  if (name == "show") return ParseShow(args);
  if (name == "scan") return ParseScan(args);
  if (name == "write-config") return ParseWriteConfig(args);
  if (name == "set-clock") return ParseSetClock(args);
  if (name == "clear-archives") return ParseClearArchives(args);
  throw Refused{"unknown command \"" + name + "\""};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  try {
    // Help and version are checked first; only when neither produces output is the command line
    // renamed and parsed.
    parsed.output = command_line::HelpOrVersion(args, kUsageBook);
    // The renaming finishes before ParseCommand can throw, so warnings collected for old spellings
    // are kept even when the command is then refused.
    if (!parsed.output) parsed.command = ParseCommand(WithCurrentNames(args, parsed.warnings));
  } catch (const Refused& r) {
    // Only Refused is caught here; the error text and a hint are set while command stays empty.
    parsed.error = r.why;
    // The hint is built from the first argument, so a known command points to its own help. An
    // empty command line falls back to the general hint.
    parsed.hint = UsageHint(args.empty() ? std::string() : args.front());
  }
  return parsed;
}

}  // namespace vudero
