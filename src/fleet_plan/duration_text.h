// SPDX-License-Identifier: Apache-2.0
#pragma once
// Durations as the configuration writes them: a whole number and one unit,
// "30s", "15m", "1h", "1d".

#include <chrono>
#include <optional>
#include <string_view>

namespace vudero::fleet {

// Ten years: far beyond any sensible schedule, and small enough that adding
// it to a moment in seconds never overflows.
inline constexpr std::chrono::seconds kLongestDuration{std::chrono::days(3650)};

// Nothing for a malformed text, zero or more than kLongestDuration.
std::optional<std::chrono::seconds> ParseDuration(std::string_view text);

}  // namespace vudero::fleet
