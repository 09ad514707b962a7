// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `vudero-poll status` prints: one line per meter, or one JSON
// document, from what the store knows, with the meters that are overdue
// or failing marked.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fleet_store/fleet_store.h"

namespace vudero::poll {

// Without a configuration a meter is overdue after a day without success.
inline constexpr std::int64_t kOverdueWithoutConfig = 24 * 3600;

struct StatusClock {
  std::int64_t now = 0;  // seconds since the epoch
  // Each configured meter's interval ("every"), seconds; a meter is overdue
  // after twice its interval without success, one not listed after
  // kOverdueWithoutConfig.
  std::map<std::string, std::int64_t> intervals;
};

bool IsOverdue(const fleet::MeterStatus& meter, const StatusClock& clock);
// Its last attempt failed (or was stopped) and no success came since.
bool IsFailing(const fleet::MeterStatus& meter);

std::string StatusText(const std::vector<fleet::MeterStatus>& meters, const StatusClock& clock);
std::string StatusJson(const std::vector<fleet::MeterStatus>& meters, const StatusClock& clock);

}  // namespace vudero::poll
