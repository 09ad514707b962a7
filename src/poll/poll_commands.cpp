// SPDX-License-Identifier: Apache-2.0
#include "poll/poll_commands.h"

#include <ctime>
#include <iostream>
#include <mutex>

#include "fleet/fleet_poller.h"
#include "fleet/meter_definitions.h"
#include "fleet_plan/fleet_config.h"
#include "fleet_store/fleet_store.h"
#include "poll/reading_counter.h"
#include "poll/run_report.h"
#include "poll/status_report.h"
#include "poll/stop_request.h"
#include "poll/stored_export.h"

namespace vudero::poll {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Fail(const std::string& why) {
  std::cerr << "vudero-poll: " << why << "\n";
  return kFailed;
}

// The configuration, or its refusal printed (exit status 2).
std::optional<fleet::FleetConfig> LoadConfig(const std::string& path) {
  auto loaded = fleet::LoadFleetConfig(path);
  if (auto* error = std::get_if<fleet::ConfigError>(&loaded)) {
    std::cerr << "vudero-poll: " << error->Text() << "\n";
    return std::nullopt;
  }
  return std::get<fleet::FleetConfig>(std::move(loaded));
}

}  // namespace

int RunRounds(const RunOptions& options) {
  const auto config = LoadConfig(options.config);
  if (!config) return kUsage;
  try {
    const auto opened = fleet::OpenStore(options.db);
    ReadingCounter store(*opened);
    store.SyncMeters(fleet::DefinitionsOf(*config));
    const StoredCounts before = TotalStored(store.Status());

    std::mutex out;
    const fleet::PollObserver print = [&out, &store](const fleet::PollRecord& poll) {
      const std::size_t records = store.TakeRecords(poll.meterId);
      const std::lock_guard lock(out);
      std::cout << PollLine(poll, records) << std::flush;
    };
    AllowStopping();
    const fleet::PollerOptions poller{options.jobs, options.timing, options.once};
    const fleet::RoundSummary round = fleet::RunPoller(*config, store, poller, StopFlag(), print);

    StoredCounts added = TotalStored(store.Status());
    for (std::size_t kind = 0; kind < added.size(); ++kind) added[kind] -= before[kind];
    std::cout << SummaryLine(round, added) << std::flush;
    if (const int signal = StopSignal(); signal != 0) return 128 + signal;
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
    for (const fleet::MeterConfig& m : config->meters) clock.intervals[m.id] = m.settings.every.count();
  }
  try {
    const auto meters = fleet::OpenStore(options.db)->Status();
    std::cout << (options.json ? StatusJson(meters, clock) : StatusText(meters, clock)) << std::flush;
    return std::cout ? 0 : Fail("could not write to standard output");
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

int ExportMeter(const StoredExportOptions& options) {
  try {
    const std::string failure = ExportStoredMeter(*fleet::OpenStore(options.db), options);
    return failure.empty() ? 0 : Fail(failure);
  } catch (const fleet::StoreError& e) {
    return Fail(e.what());
  }
}

}  // namespace vudero::poll
