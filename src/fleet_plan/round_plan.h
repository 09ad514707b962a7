// SPDX-License-Identifier: Apache-2.0
#pragma once
// One round of the poller as a plan: which meters are due now, grouped by
// the line they share (a line's meters are read one after another, lines
// in parallel), and when the next round is due. Pure: it is given the
// clock and what the store knows of each meter.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fleet_plan/fleet_config.h"

namespace vudero::fleet {

// What the store knows of a meter's earlier polls.
struct MeterHistory {
  std::optional<std::int64_t> lastAttempt;  // end of the last poll, seconds since the epoch
  int failuresInRow = 0;
};

// The wait after `failuresInRow` failures: backoff, doubled after each
// further failure, at most backoffMax. Zero for no failure.
std::chrono::seconds BackoffAfter(const MeterSettings& settings, int failuresInRow);

// The moment (seconds since the epoch) the meter is due again; 0 for a
// meter never attempted, which is due at once.
std::int64_t DueAt(const MeterSettings& settings, const MeterHistory& history);

struct LineGroup {
  std::string lineKey;
  std::vector<std::size_t> meters;  // indexes into FleetConfig::meters, in file order
};

struct RoundPlan {
  std::vector<LineGroup> lines;         // lines with at least one due meter, in file order of their first meter
  std::optional<std::int64_t> nextDue;  // the earliest due moment of a meter not in this round
};

// `history` is indexed like config.meters. Only the meters a poller of
// `site` may read are planned ("" for a poller without a site).
RoundPlan PlanRound(const FleetConfig& config, const std::vector<MeterHistory>& history, std::int64_t now,
                    const std::string& site = {});

}  // namespace vudero::fleet
