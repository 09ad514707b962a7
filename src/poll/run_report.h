// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `vudero-poll run` prints: a line for each poll as it is stored, and
// the round's summary at the end.

#include <array>
#include <cstdint>
#include <string>

#include "fleet/fleet_poller.h"
#include "fleet_store/fleet_store.h"

namespace vudero::poll {

// "ID ok, 24 records, 1234 bytes, 1 attempt, 3 s", or "ID failed, ...: MESSAGE".
std::string PollLine(const fleet::PollRecord& poll, std::size_t records);

// Records stored per archive kind during the run (status after minus before).
using StoredCounts = std::array<std::int64_t, fleet::kEntryKinds>;
StoredCounts TotalStored(const std::vector<fleet::MeterStatus>& meters);

std::string SummaryLine(const fleet::RoundSummary& round, const StoredCounts& added);

}  // namespace vudero::poll
