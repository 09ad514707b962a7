// SPDX-License-Identifier: Apache-2.0
#include "poll/poll_commands.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>

#include "fleet/fleet_poller.h"
#include "fleet/meter_definitions.h"
#include "fleet_plan/fleet_config.h"
#include "fleet_store/fleet_store.h"
#include "poll/poll_texts.h"
#include "poll/reading_counter.h"
#include "poll/run_report.h"
#include "poll/status_report.h"
#include "poll/stop_request.h"
#include "poll/stored_export.h"

namespace vudero::poll {
namespace {

// Exit status for a failure met while a command runs: a store error, a missing stored
// configuration, or standard output that could not be written. A configuration refused before any
// work gets kUsage instead, the same status main returns for a refused command line.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Prints the reason with the program's prefix and returns kFailed, so a command can end with
// `return Fail(...)`.
int Fail(const std::string& why) {
  std::cerr << "vudero-poll: " << why << "\n";
  return kFailed;
}

// The configuration, or its refusal printed (exit status 2).
std::optional<fleet::FleetConfig> Checked(std::variant<fleet::FleetConfig, fleet::ConfigError> loaded) {
  // The refusal is printed here, so each caller only has to turn an empty result into kUsage.
  if (auto* error = std::get_if<fleet::ConfigError>(&loaded)) {
    std::cerr << "vudero-poll: " << error->Text() << "\n";
    return std::nullopt;
  }
  return std::get<fleet::FleetConfig>(std::move(loaded));
}

std::optional<fleet::FleetConfig> LoadConfig(const std::string& path) { return Checked(fleet::LoadFleetConfig(path)); }

// A configuration kept in the database is named in errors by the file it
// came from and when it was imported.
std::optional<fleet::FleetConfig> ParseStored(const fleet::StoredConfig& stored) {
  // The parser gets the stored file name followed by its import time in UtcText's UTC form as the
  // source, so an error names both.
  return Checked(
      fleet::ParseFleetConfig(stored.text, stored.source + " (imported " + UtcText(stored.importedAt) + ")"));
}

// HOST:PID: unique among running pollers as long as host names are.
std::string DefaultPollerName() {
  char host[256] = {};
  // gethostname is given one byte less than the zeroed buffer, so the name stays terminated even
  // when it is cut short. A failure or an empty name falls back to "localhost".
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') std::snprintf(host, sizeof host, "localhost");
  return std::string(host) + ":" + std::to_string(::getpid());
}

fleet::PollerOptions PollerOptionsOf(const RunOptions& options) {
  fleet::PollerOptions poller;
  poller.jobs = options.jobs;
  poller.timing = options.timing;
  poller.once = options.once;
  poller.poller = options.poller.empty() ? DefaultPollerName() : options.poller;
  poller.site = options.site;
  poller.lease = options.lease;
  return poller;
}

}  // namespace

int RunRounds(const RunOptions& options) {
  std::optional<fleet::FleetConfig> config;
  // A configuration file is loaded before the store is opened, so a refused file ends with status
  // 2 without touching the database.
  if (!options.config.empty()) {
    config = LoadConfig(options.config);
    if (!config) return kUsage;
  }
  try {
    const auto opened = fleet::OpenStore(options.db);
    if (config) {
      // With a file, the store's meter list is brought in line with the file's meters. Without
      // one, the imported configuration is parsed instead and the stored meters are left as they
      // are.
      opened->SyncMeters(fleet::DefinitionsOf(*config));
    } else {
      const auto stored = opened->LoadConfig();
      if (!stored)
        return Fail(
            "the database holds no configuration: import one with 'vudero-poll import --config FILE --db URL'"
            ", or give --config");
      config = ParseStored(*stored);
      if (!config) return kUsage;
    }
    ReadingCounter store(*opened);
    // Counts are taken before the round so that the summary can show only what changed over it.
    const StoredCounts before = TotalStored(store.Status());

    std::mutex out;
    // The observer takes the meter's record count outside the lock, then prints under it, so lines
    // from reads that end at once on different jobs do not interleave.
    const fleet::PollObserver print = [&out, &store](const fleet::PollRecord& poll) {
      const std::size_t records = store.TakeRecords(poll.meterId);
      const std::lock_guard lock(out);
      std::cout << PollLine(poll, records) << std::flush;
    };
    AllowStopping();
    const fleet::RoundSummary round = fleet::RunPoller(*config, store, PollerOptionsOf(options), StopFlag(), print);

    StoredCounts added = TotalStored(store.Status());
    // Each kind is after minus before: 124 hourly records after the round and 100 before prints
    // 24.
    for (std::size_t kind = 0; kind < added.size(); ++kind) added[kind] -= before[kind];
    std::cout << SummaryLine(round, added) << std::flush;
    // A stop by signal wins over the round's result: SIGINT (2) gives 130 and SIGTERM (15) gives
    // 143, even when every read finished.
    if (const int signal = StopSignal(); signal != 0) return 128 + signal;
    // Otherwise the status is 0 only when no meter failed and none was stopped.
    return round.failed == 0 && round.stopped == 0 ? 0 : kFailed;
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

int ShowStatus(const StatusOptions& options) {
  StatusClock clock;
  clock.now = std::time(nullptr);
  if (!options.config.empty()) {
    const auto config = LoadConfig(options.config);
    if (!config) return kUsage;
    // Each meter's `every` count, keyed by id, feeds the overdue mark; without --config the map
    // stays empty.
    for (const fleet::MeterConfig& m : config->meters) clock.intervals[m.id] = m.settings.every.count();
  }
  try {
    const auto meters = fleet::OpenStore(options.db)->Status();
    std::cout << (options.json ? StatusJson(meters, clock) : StatusText(meters, clock)) << std::flush;
    // The stream is checked after the flush, so output that could not be written gives status 1.
    return std::cout ? 0 : Fail("could not write to standard output");
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

int ExportMeter(const StoredExportOptions& options) {
  try {
    const std::string failure = ExportStoredMeter(*fleet::OpenStore(options.db), options);
    // ExportStoredMeter reports a failure as text, and the empty text means success.
    return failure.empty() ? 0 : Fail(failure);
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

int ImportConfig(const ImportOptions& options) {
  // The file is read and parsed in two steps so that the exact text that passed the check is the
  // one stored.
  auto text = fleet::ReadConfigFile(options.config);
  if (auto* error = std::get_if<fleet::ConfigError>(&text)) {
    std::cerr << "vudero-poll: " << error->Text() << "\n";
    return kUsage;
  }
  const auto config = Checked(fleet::ParseFleetConfig(std::get<std::string>(text), options.config));
  if (!config) return kUsage;
  try {
    const fleet::StoredConfig stored{std::get<std::string>(std::move(text)), options.config, std::time(nullptr)};
    fleet::OpenStore(options.db)->ImportConfig(stored, fleet::DefinitionsOf(*config));
    const std::size_t count = config->meters.size();
    std::cout << "imported " << options.config << ": " << count << (count == 1 ? " meter" : " meters") << "\n"
              << std::flush;
    return std::cout ? 0 : Fail("could not write to standard output");
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

int MigrateStore(const MigrateOptions& options) {
  try {
    // Opening a store brings it to this program's schema, or refuses a
    // newer one.
    const int version = fleet::OpenStore(options.db)->SchemaVersion();
    std::cout << "schema version " << version << "\n" << std::flush;
    return std::cout ? 0 : Fail("could not write to standard output");
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

}  // namespace vudero::poll
