// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/round_plan.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace vudero::fleet {

namespace {

// A stored moment far in the future must not wrap round into the past.
std::int64_t AddSaturated(std::int64_t moment, std::chrono::seconds wait) {
  const std::int64_t count = wait.count();
  if (count > 0 && moment > std::numeric_limits<std::int64_t>::max() - count)
    return std::numeric_limits<std::int64_t>::max();
  return moment + count;
}

}  // namespace

std::chrono::seconds BackoffAfter(const MeterSettings& settings, int failuresInRow) {
  if (failuresInRow <= 0) return std::chrono::seconds(0);
  std::chrono::seconds wait = std::min(settings.backoff, settings.backoffMax);
  // Doubling stops at the ceiling, so a long run of failures cannot overflow.
  for (int failure = 1; failure < failuresInRow && wait < settings.backoffMax; ++failure)
    wait = std::min(wait * 2, settings.backoffMax);
  return wait;
}

std::int64_t DueAt(const MeterSettings& settings, const MeterHistory& history) {
  if (!history.lastAttempt) return 0;
  const auto wait = history.failuresInRow > 0 ? BackoffAfter(settings, history.failuresInRow) : settings.every;
  return AddSaturated(*history.lastAttempt, wait);
}

RoundPlan PlanRound(const FleetConfig& config, const std::vector<MeterHistory>& history, std::int64_t now,
                    const std::string& site) {
  RoundPlan plan;
  std::unordered_map<std::string, std::size_t> groupOf;  // line key -> index in plan.lines
  for (std::size_t i = 0; i < config.meters.size(); ++i) {
    const MeterConfig& meter = config.meters[i];
    if (!ReachableFrom(meter, site)) continue;
    // A meter the store does not know yet has never been attempted.
    const MeterHistory known = i < history.size() ? history[i] : MeterHistory{};
    const std::int64_t due = DueAt(meter.settings, known);
    if (due > now) {
      plan.nextDue = plan.nextDue ? std::min(*plan.nextDue, due) : due;
      continue;
    }
    std::string key = LineKey(meter);
    const auto [group, fresh] = groupOf.emplace(key, plan.lines.size());
    if (fresh) plan.lines.push_back(LineGroup{std::move(key), {}});
    plan.lines[group->second].meters.push_back(i);
  }
  return plan;
}

}  // namespace vudero::fleet
