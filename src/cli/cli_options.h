// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line of vudero-cli: one command and its options (their texts
// for users in cli/cli_usage.h).
//
// --system above 1 belongs to an indicator's flash file (.bin) and is refused
// for a heat meter file, which holds one system.
//
// The reading commands take the program's default attempts and pause (those
// of a fresh settings file) unless --attempts and --pause change them, and
// --timing fast, the short link pauses that tests use against the simulator.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "link/link_target.h"
#include "link/timing_profile.h"
#include "model/device_images.h"
#include "settings/connection_settings.h"

namespace vudero {

// What a command working over a line tells on standard error while it
// works: nothing (--quiet), progress on a terminal, or that and one line per
// request and reply (--verbose).
enum class Verbosity { Quiet, Normal, Verbose };

struct LinkOptions {
  LinkTarget target;  // --tcp, or --serial with --baud and --phone; --address
  std::string trace = "test.txt";
  TimingProfile timing = TimingProfile::Default();
  std::int32_t attempts = kRepeatDefault;  // read attempts over TCP, like the dialog's "Nповт"
  std::int32_t pauseMs = kPauseDefault;    // like its "Пауза"
  Verbosity verbosity = Verbosity::Normal;
};

struct ReadOptions {
  LinkOptions link;
  bool archive = false;
  std::string save;   // may stay empty with json
  bool json = false;  // the device document on standard output
};

struct ReadIndicatorOptions {
  LinkOptions link;
  ArchiveSpanSettings span;  // as the archive span dialog would give it
  std::string save;
};

struct ExportOptions {
  std::string file;
  int system = 1;         // 1..8, like the system buttons
  int unit = 1;           // ArchiveEnergyUnit; the program's default is Gcal
  std::string outDir;     // with csvTable: the CSV file; with jsonTable: the file, empty for standard output
  std::string csvTable;   // "hourly", "daily", "monthly" or "events": that table as CSV, no "out.txt"
  std::string jsonTable;  // the same, as JSON Lines
};

// A data file's device document (JSON) on standard output.
struct ShowOptions {
  std::string file;
  int system = 1;
  int unit = 1;
};

// Each address of a range asked once for the device's identity.
struct ScanOptions {
  std::variant<SerialLine, TcpPeer> line;  // a direct line: a scan dials no modem
  int first = 1;
  int last = 247;
  int timeoutMs = 0;                        // per address; 0: chosen by the line
  Verbosity verbosity = Verbosity::Normal;  // Quiet: no line per address
};

// The printed parameters form of a data file, as a PDF.
struct PrintOptions {
  std::string file;
  int system = 1;  // 1..8, like the system buttons
  std::string pdf;
};

// A spreadsheet report of a data file's hourly archive (one day) or daily
// archive (a span of days), as the window builds it from the selected rows.
struct ReportOptions {
  std::string file;
  bool daily = false;
  std::string from;  // "dd.MM.yyyy" as the tables show it
  std::string to;    // daily only; empty = up to the last day in the file, 46 days at most
  std::string out;
  int system = 1;  // 1..8, like the system buttons
  int unit = 1;
  std::string abonent;
  std::string site;  // the installation's address printed on the report
};

// The configuration of a heat meter data file, written over the device's.
struct WriteConfigOptions {
  LinkOptions link;
  std::string file;
  bool all = false;     // every window, as "Перезаписать конфигурацию"
  std::string pinFile;  // the write PIN's file; empty: standard input
};

// The device clock set to the computer's local time.
struct SetClockOptions {
  LinkOptions link;
  std::string pinFile;
};

// The device's archives erased; refused without --yes.
struct ClearArchivesOptions {
  LinkOptions link;
  std::string pinFile;
};

using CliCommand = std::variant<ReadOptions, ReadIndicatorOptions, ExportOptions, PrintOptions, ReportOptions,
                                ShowOptions, ScanOptions, WriteConfigOptions, SetClockOptions, ClearArchivesOptions>;

struct ParsedCommandLine {
  std::optional<CliCommand> command;
  std::optional<std::string> output;  // help or version: printed on standard output, nothing run
  std::string error;                  // why the command line was refused
  std::string hint;                   // after a refusal: where to read the usage
  std::vector<std::string> warnings;  // old spellings that still work
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vudero
