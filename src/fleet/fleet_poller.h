// SPDX-License-Identifier: Apache-2.0
#pragma once
// The poller's rounds: the due meters of a round read on the lines they
// share (a line's meters one after another, lines in parallel up to a
// number of jobs), each stored in one transaction as soon as it is read.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "fleet_plan/fleet_config.h"
#include "fleet_store/fleet_store.h"
#include "link/timing_profile.h"

namespace vudero::fleet {

struct PollerOptions {
  int jobs = 32;  // lines read at once
  TimingProfile timing = TimingProfile::Default();
  bool once = false;  // one round, then return
  // This poller among those sharing the database: a name unique while it
  // runs, and the site whose lines it reaches ("" for none).
  std::string poller;
  std::string site;
  // How long a claim holds a meter: longer than the slowest read (a modem
  // dialled with many attempts), so that no live poller loses its meter.
  std::chrono::seconds lease{std::chrono::minutes(30)};
  // The wait before planning again while other pollers hold due meters.
  std::chrono::milliseconds retryPause{std::chrono::seconds(5)};
};

struct RoundSummary {
  int due = 0;
  int ok = 0;
  int failed = 0;
  int stopped = 0;       // ended by a stop before their read completed
  int leftToOthers = 0;  // another poller held them (or their site is not ours any more)
  int noLongerDue = 0;   // another poller read them since the round was planned
};

// Called from the reading threads after each poll is stored.
using PollObserver = std::function<void(const PollRecord&)>;

// One round now: every due meter read and stored. A meter's failure never
// ends the round; `stop` ends it at the running reads' next exchange.
RoundSummary RunRound(const FleetConfig& config, FleetStore& store, const PollerOptions& options,
                      const std::atomic<bool>& stop, const PollObserver& observer = {});

// Rounds on the configuration's schedule until `stop` (or one round with
// `options.once`). The summary of the last round.
RoundSummary RunPoller(const FleetConfig& config, FleetStore& store, const PollerOptions& options,
                       const std::atomic<bool>& stop, const PollObserver& observer = {});

}  // namespace vudero::fleet
