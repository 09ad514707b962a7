// SPDX-License-Identifier: Apache-2.0
#pragma once
// The words vudero-poll prints for what the store keeps: the same in its
// lines, its JSON and its manual page.

#include <cstdint>
#include <string>

#include "fleet_store/fleet_store.h"

namespace vudero::poll {

// "ok", "failed", "stopped".
const char* PollResultName(fleet::PollResult result);

// "hourly", "daily", "monthly", "events".
const char* EntryKindName(fleet::EntryKind kind);

// "2026-12-17T02:00:05Z".
std::string UtcText(std::int64_t seconds);

}  // namespace vudero::poll
