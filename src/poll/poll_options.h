// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line of vudero-poll: one command and its options (their
// texts for users in poll/poll_usage.h).

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "fleet_store/fleet_store.h"
#include "image_outputs/archive_outputs.h"
#include "image_outputs/report_output.h"
#include "link/timing_profile.h"

namespace vudero::poll {

// Reads every meter that is due, then (without `once`) keeps to the
// configuration's schedule until a signal.
// Without a configuration file, the one imported into the database.
struct RunOptions {
  std::string config;
  std::string db = fleet::kDefaultStoreUrl;
  bool once = false;
  int jobs = 32;
  TimingProfile timing = TimingProfile::Default();
  std::string site;    // "" for a poller that reaches no site's lines
  std::string poller;  // "" for HOST:PID
  std::chrono::seconds lease{std::chrono::minutes(30)};
};

// A configuration checked as `run` checks it, then kept in the database.
struct ImportOptions {
  std::string config;
  std::string db = fleet::kDefaultStoreUrl;
};

// The database brought to this program's schema.
struct MigrateOptions {
  std::string db = fleet::kDefaultStoreUrl;
};

// One line per meter from the store, or one JSON document.
struct StatusOptions {
  std::string db = fleet::kDefaultStoreUrl;
  bool json = false;
  std::string config;  // gives each meter's interval to the overdue mark
};

// A stored meter written out as a data file of it would be by vudero-cli.
struct StoredExportOptions {
  std::string db = fleet::kDefaultStoreUrl;
  std::string meter;
  int unit = 1;  // ArchiveEnergyUnit, as vudero-cli's --unit
  // Either a table (CSV, JSON Lines) or "out.txt" into a folder ...
  std::optional<ArchiveExportRequest> archive;
  // ... or a spreadsheet report.
  std::optional<ReportOrder> report;
};

using PollCommand = std::variant<RunOptions, StatusOptions, StoredExportOptions, ImportOptions, MigrateOptions>;

struct ParsedPollCommandLine {
  std::optional<PollCommand> command;
  std::optional<std::string> output;  // help or version: printed on standard output, nothing run
  std::string error;                  // why the command line was refused
  std::string hint;                   // after a refusal: where to read the usage
};

ParsedPollCommandLine ParsePollCommandLine(const std::vector<std::string>& args);

}  // namespace vudero::poll
