#include "cli/cli_options.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "archive/archive_dates.h"
#include "archive/select_read_mode.h"
#include "reports/csv_export.h"
#include "reports/data_files.h"
#include "reports/report_dates.h"
#include "reports/report_sheet.h"

namespace vudero {

const char* const kCliUsage =
    "usage:\n"
    "  vudero-cli read (--tcp HOST:PORT | --serial DEV [--baud N] [--phone NUMBER]) --address N\n"
    "             [--archive] (--save FILE | --json | both) [--trace FILE] [--attempts N] [--pause MS]\n"
    "             [--timing fast]\n"
    "  vudero-cli read-indicator (--tcp HOST:PORT | --serial DEV [--baud N] [--phone NUMBER])\n"
    "             --address N [--hours DAYS] [--days N] [--months N] [--events N]\n"
    "             [--systems 1,2,...] --save FILE.bin [--trace FILE] [--attempts N] [--pause MS]\n"
    "             [--timing fast]\n"
    "  vudero-cli export FILE [--system N] [--unit 0|1|2] --out DIR\n"
    "  vudero-cli print FILE [--system N] --pdf OUT.pdf\n"
    "  vudero-cli report FILE --kind hourly|daily --from DATE [--to DATE] --out REPORT.xlsx\n"
    "             [--system N] [--unit 0|1|2] [--abonent TEXT] [--address TEXT]\n"
    "  vudero-cli export FILE --csv hourly|daily|monthly|events [--system N] [--unit 0|1|2]\n"
    "             --out FILE.csv\n"
    "  vudero-cli export FILE --json hourly|daily|monthly|events [--system N] [--unit 0|1|2]\n"
    "             [--out FILE.jsonl]\n"
    "  vudero-cli show FILE --json [--system N] [--unit 0|1|2]\n"
    "  vudero-cli scan (--tcp HOST:PORT | --serial DEV [--baud N]) [--from 1] [--to 247] [--timeout MS]\n"
    "  vudero-cli write-config FILE.qvd (--tcp HOST:PORT | --serial DEV [--baud N] [--phone NUMBER])\n"
    "             --address N [--all] [--pin-file FILE] [--trace FILE] [--attempts N] [--pause MS]\n"
    "             [--timing fast]\n"
    "  vudero-cli set-clock (--tcp HOST:PORT | --serial DEV [--baud N] [--phone NUMBER]) --address N\n"
    "             [--pin-file FILE] [--trace FILE] [--attempts N] [--pause MS] [--timing fast]\n"
    "  vudero-cli clear-archives (--tcp HOST:PORT | --serial DEV [--baud N] [--phone NUMBER])\n"
    "             --address N --yes [--pin-file FILE] [--trace FILE] [--attempts N] [--pause MS]\n"
    "             [--timing fast]\n"
    "  vudero-cli --help | --version\n"
    "print writes the printed device-parameters form of a data file (.qvd, or .bin with --system)\n"
    "  as a one-page PDF\n"
    "writing reads the device's configuration first and sends only what differs from it:\n"
    "  write-config  the file's settings (not its serial number, ADC registers or verification time);\n"
    "                --all rewrites every window\n"
    "  set-clock     the device clock to this computer's local time\n"
    "  clear-archives  erases the device's archives; refused without --yes\n"
    "  each needs the write PIN of the access file (vudero --make-access), read from the first\n"
    "  line of --pin-file FILE or of standard input, never from the command line\n"
    "report: a spreadsheet from the report templates, filled from the file's archive:\n"
    "  --kind hourly  the 24 hours of the day --from;  --kind daily  the days --from to --to\n"
    "                 (default: the last day in the file); DATE is dd.mm.yyyy or yyyy-mm-dd\n"
    "  --system N    the system of an indicator's flash file (.bin), 1 to 8; a heat meter file has one\n"
    "  --unit N      energy in MWh (0), Gcal (1, default) or GJ (2)\n"
    "scan asks each address once for its identity and prints one line per device that answers\n"
    "  (address, kind, serial number, software version); progress goes to standard error and\n"
    "  the exit status is 1 when no device answered. --timeout is the wait per address\n"
    "  (default 150 ms over TCP, longer on a slow serial line)\n"
    "  --json        the device as one JSON document on standard output (keys in vudero-cli(1))\n"
    "export --json writes the table as JSON Lines, one record a line, to --out or standard output\n"
    "reading takes the program's default settings unless told otherwise:\n"
    "  --attempts N  attempts at each block over TCP, 1 to 100, default 5 (a serial line tries 5 times)\n"
    "  --pause MS    pause after a failed attempt and between TCP receive tries, 50 to 10000 ms, default 100\n";

namespace {

struct Refused {
  std::string why;
};

// Options as name -> value; flags get an empty value. Every option may
// appear once.
using OptionMap = std::map<std::string, std::string>;

OptionMap Collect(const std::vector<std::string>& args, std::size_t from, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags, std::vector<std::string>& positional) {
  OptionMap options;
  const auto isIn = [](const std::vector<std::string>& list, const std::string& s) {
    for (const auto& x : list)
      if (x == s) return true;
    return false;
  };
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      positional.push_back(a);
      continue;
    }
    if (options.count(a)) throw Refused{"option " + a + " given twice"};
    if (isIn(flags, a)) {
      options[a] = "";
    } else if (isIn(valued, a)) {
      // "--save --archive" is a forgotten value, not a file named "--archive".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) throw Refused{"option " + a + " needs a value"};
      options[a] = args[++i];
    } else {
      throw Refused{"unknown option " + a};
    }
  }
  return options;
}

int Integer(const std::string& option, const std::string& text, int min, int max) {
  int value = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || value < min || value > max)
    throw Refused{option + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                  ", not \"" + text + "\""};
  return value;
}

std::string Required(const OptionMap& options, const std::string& name) {
  const auto it = options.find(name);
  if (it == options.end() || it->second.empty()) throw Refused{name + " is required"};
  return it->second;
}

void NoPositional(const std::vector<std::string>& positional) {
  if (!positional.empty()) throw Refused{"unexpected argument \"" + positional.front() + "\""};
}

const std::vector<std::string> kLinkValued{"--tcp",   "--serial", "--baud",     "--phone", "--address",
                                           "--save",  "--trace",  "--attempts", "--pause", "--timing"};

// --tcp HOST:PORT, or --serial DEV with --baud and --phone.
std::variant<SerialLine, TcpPeer> ParseLine(const OptionMap& options) {
  const bool tcp = options.count("--tcp") != 0;
  const bool serial = options.count("--serial") != 0;
  if (tcp == serial) throw Refused{"give exactly one of --tcp HOST:PORT and --serial DEV"};
  if (tcp) {
    if (options.count("--baud") || options.count("--phone"))
      throw Refused{"--baud and --phone belong to --serial"};
    const std::string& hostPort = options.at("--tcp");
    const auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) throw Refused{"--tcp wants HOST:PORT, not \"" + hostPort + "\""};
    return TcpPeer{hostPort.substr(0, colon), Integer("the TCP port", hostPort.substr(colon + 1), 1, 65535)};
  }
  SerialLine line;
  line.port = Required(options, "--serial");
  if (auto it = options.find("--baud"); it != options.end()) line.baud = Integer("--baud", it->second, 300, 115200);
  if (auto it = options.find("--phone"); it != options.end()) line.phone = it->second;
  return line;
}

LinkOptions ParseLink(const OptionMap& options) {
  LinkOptions link;
  link.target.line = ParseLine(options);
  link.target.netAddress = Integer("--address", Required(options, "--address"), 0, 255);
  if (auto it = options.find("--trace"); it != options.end()) link.trace = Required(options, "--trace");
  if (auto it = options.find("--attempts"); it != options.end())
    link.attempts = Integer("--attempts", it->second, kRepeatMin, kRepeatMax);
  if (auto it = options.find("--pause"); it != options.end())
    link.pauseMs = Integer("--pause", it->second, kPauseMin, kPauseMax);
  if (auto it = options.find("--timing"); it != options.end()) {
    if (it->second != "fast" && it->second != "default") throw Refused{"--timing is fast or default"};
    if (it->second == "fast") link.timing = TimingProfile::Fast();
  }
  return link;
}

ReadOptions ParseRead(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, kLinkValued, {"--archive", "--json"}, positional);
  NoPositional(positional);
  ReadOptions r;
  r.link = ParseLink(options);
  r.archive = options.count("--archive") != 0;
  r.json = options.count("--json") != 0;
  if (!r.json || options.count("--save")) r.save = Required(options, "--save");
  // Saved under ".bin" the file would be taken for a flash file and refused.
  if (IsFlashFileName(r.save)) throw Refused{"a heat meter data file must not end in \".bin\""};
  return r;
}

// "1,3" -> systems 1 and 3 on, the others off.
std::array<std::int32_t, 6> ParseSystems(const std::string& text) {
  std::array<std::int32_t, 6> on{};
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    on[static_cast<std::size_t>(Integer("--systems", item, 1, SelectReadModeState::kSystems) - 1)] = 1;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return on;
}

ReadIndicatorOptions ParseReadIndicator(const std::vector<std::string>& args) {
  std::vector<std::string> valued = kLinkValued;
  valued.insert(valued.end(), {"--hours", "--days", "--months", "--events", "--systems"});
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, valued, {}, positional);
  NoPositional(positional);
  ReadIndicatorOptions r;
  r.link = ParseLink(options);
  r.save = Required(options, "--save");
  if (!IsFlashFileName(r.save)) throw Refused{"a flash file must end in \".bin\" to open again"};

  // The counts go through the span dialog's own logic, so that hours are
  // days times 24 and events are the dialog's value divided by 6.
  SelectReadModeState dialog;
  const char* const kinds[] = {"--hours", "--days", "--months", "--events"};
  for (int kind = 0; kind < 4; ++kind) {
    if (auto it = options.find(kinds[kind]); it != options.end())
      dialog.SliderChanged(kind, Integer(kinds[kind], it->second, 0, kSpanLimits[kind].maximum));
  }
  if (auto it = options.find("--systems"); it != options.end()) {
    const auto on = ParseSystems(it->second);
    for (int s = 0; s < SelectReadModeState::kSystems; ++s) dialog.SetSystem(s, on[s] != 0);
  }
  r.span = dialog.CalcClick();
  return r;
}

// --system N (1..8) of a flash file; a heat meter file holds one system,
// so only 1 names anything in it.
int ParseSystem(const OptionMap& options, const std::string& file) {
  const auto it = options.find("--system");
  if (it == options.end()) return 1;
  const int system = Integer("--system", it->second, 1, kSystemCount);
  if (system != 1 && !IsFlashFileName(file))
    throw Refused{"--system " + it->second + ": " + file + " holds one system; others are in a flash file (.bin)"};
  return system;
}

ExportOptions ParseExport(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, {"--system", "--unit", "--out", "--csv", "--json"}, {}, positional);
  if (positional.size() != 1) throw Refused{"export wants exactly one data file"};
  ExportOptions e;
  e.file = positional.front();
  e.system = ParseSystem(options, e.file);
  if (auto it = options.find("--unit"); it != options.end()) e.unit = Integer("--unit", it->second, 0, 2);
  if (options.count("--csv") && options.count("--json")) throw Refused{"give one of --csv and --json"};
  if (auto it = options.find("--json"); it != options.end()) {
    if (!ArchiveTableKindByName(it->second)) throw Refused{"--json is hourly, daily, monthly or events"};
    e.jsonTable = it->second;
    // Without --out the lines go to standard output, for a pipe.
    if (options.count("--out")) e.outDir = Required(options, "--out");
    return e;
  }
  e.outDir = Required(options, "--out");
  if (auto it = options.find("--csv"); it != options.end()) {
    if (!ArchiveTableKindByName(it->second)) throw Refused{"--csv is hourly, daily, monthly or events"};
    e.csvTable = it->second;
  }
  return e;
}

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

// "yyyy-mm-dd" turned into the tables' "dd.mm.yyyy"; that form as it is.
// A day the calendar does not have (31.02) is refused like a malformed one.
std::string TableDate(const std::string& option, const std::string& text) {
  int day = 0, month = 0, year = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3 ||
      std::sscanf(text.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &tail) == 3) {
    if (year >= 2000 && year <= 2099 && MakeArchiveTime(year, month, day)) {
      char out[16];
      std::snprintf(out, sizeof out, "%02d.%02d.%04d", day, month, year);
      return out;
    }
  }
  throw Refused{option + " wants a date dd.mm.yyyy or yyyy-mm-dd, not \"" + text + "\""};
}

// A daily report holds as many days as its template has rows; a longer span
// is refused before anything is opened rather than cut short.
void RefuseLongDailySpan(const std::string& from, const std::string& to) {
  const auto first = ParseReportDate(from);
  const auto last = ParseReportDate(to);
  if (!first || !last) return;
  const auto days = (*last - *first) / std::chrono::days{1} + 1;
  if (days > kDailyReportDays)
    throw Refused{"a daily report holds at most " + std::to_string(kDailyReportDays) + " days; " + from + " to " + to +
                  " is " + std::to_string(days)};
}

ReportOptions ParseReport(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(
      args, 1, {"--kind", "--from", "--to", "--out", "--system", "--unit", "--abonent", "--address"}, {}, positional);
  if (positional.size() != 1) throw Refused{"report wants exactly one data file"};
  ReportOptions r;
  r.file = positional.front();
  r.system = ParseSystem(options, r.file);
  const std::string kind = Required(options, "--kind");
  if (kind != "hourly" && kind != "daily") throw Refused{"--kind is hourly or daily, not \"" + kind + "\""};
  r.daily = kind == "daily";
  r.from = TableDate("--from", Required(options, "--from"));
  if (auto it = options.find("--to"); it != options.end()) {
    if (!r.daily) throw Refused{"--to belongs to the daily report; the hourly report covers one day"};
    r.to = TableDate("--to", it->second);
    RefuseLongDailySpan(r.from, r.to);
  }
  r.out = Required(options, "--out");
  if (auto it = options.find("--unit"); it != options.end()) r.unit = Integer("--unit", it->second, 0, 2);
  if (auto it = options.find("--abonent"); it != options.end()) r.abonent = it->second;
  if (auto it = options.find("--address"); it != options.end()) r.address = it->second;
  return r;
}

ShowOptions ParseShow(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, {"--system", "--unit"}, {"--json"}, positional);
  if (positional.size() != 1) throw Refused{"show wants exactly one data file"};
  if (options.count("--json") == 0) throw Refused{"show prints JSON only; give --json"};
  ShowOptions s;
  s.file = positional.front();
  s.system = ParseSystem(options, s.file);
  if (auto it = options.find("--unit"); it != options.end()) s.unit = Integer("--unit", it->second, 0, 2);
  return s;
}

ScanOptions ParseScan(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options =
      Collect(args, 1, {"--tcp", "--serial", "--baud", "--from", "--to", "--timeout"}, {}, positional);
  NoPositional(positional);
  ScanOptions scan;
  scan.line = ParseLine(options);
  if (auto it = options.find("--from"); it != options.end()) scan.from = Integer("--from", it->second, 1, 255);
  if (auto it = options.find("--to"); it != options.end()) scan.to = Integer("--to", it->second, 1, 255);
  if (scan.from > scan.to) throw Refused{"--from must not be above --to"};
  if (auto it = options.find("--timeout"); it != options.end())
    scan.timeoutMs = Integer("--timeout", it->second, 10, 10000);
  return scan;
}

// The options of a write: those of a read without --save, and the PIN's file.
std::vector<std::string> WriteValued() {
  std::vector<std::string> valued{"--pin-file"};
  for (const auto& option : kLinkValued)
    if (option != "--save") valued.push_back(option);
  return valued;
}

std::string PinFile(const OptionMap& options) {
  return options.count("--pin-file") ? Required(options, "--pin-file") : std::string();
}

WriteConfigOptions ParseWriteConfig(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, WriteValued(), {"--all"}, positional);
  if (positional.size() != 1) throw Refused{"write-config wants exactly one data file"};
  WriteConfigOptions w;
  w.file = positional.front();
  if (IsFlashFileName(w.file)) throw Refused{"write-config takes a heat meter data file, not a flash file"};
  w.link = ParseLink(options);
  w.all = options.count("--all") != 0;
  w.pinFile = PinFile(options);
  return w;
}

SetClockOptions ParseSetClock(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, WriteValued(), {}, positional);
  NoPositional(positional);
  return SetClockOptions{ParseLink(options), PinFile(options)};
}

ClearArchivesOptions ParseClearArchives(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  const OptionMap options = Collect(args, 1, WriteValued(), {"--yes"}, positional);
  NoPositional(positional);
  ClearArchivesOptions c{ParseLink(options), PinFile(options)};
  if (options.count("--yes") == 0) throw Refused{"clear-archives erases the device's archives; confirm with --yes"};
  return c;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  try {
    if (args.empty()) throw Refused{"no command given"};
    const std::string& name = args.front();
    if (name == "read") parsed.command = ParseRead(args);
    else if (name == "read-indicator") parsed.command = ParseReadIndicator(args);
    else if (name == "export") parsed.command = ParseExport(args);
    else if (name == "print") parsed.command = ParsePrint(args);
    else if (name == "report") parsed.command = ParseReport(args);
    else if (name == "show") parsed.command = ParseShow(args);
    else if (name == "scan") parsed.command = ParseScan(args);
    else if (name == "write-config") parsed.command = ParseWriteConfig(args);
    else if (name == "set-clock") parsed.command = ParseSetClock(args);
    else if (name == "clear-archives") parsed.command = ParseClearArchives(args);
    else throw Refused{"unknown command \"" + name + "\""};
  } catch (const Refused& r) {
    parsed.error = r.why;
  }
  return parsed;
}

}  // namespace vudero
