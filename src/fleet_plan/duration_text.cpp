// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/duration_text.h"

#include <charconv>
#include <cstdint>

namespace vudero::fleet {

namespace {

std::optional<std::int64_t> SecondsPerUnit(char unit) {
  switch (unit) {
    case 's':
      return 1;
    case 'm':
      return 60;
    case 'h':
      return 3600;
    case 'd':
      return 86400;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::chrono::seconds> ParseDuration(std::string_view text) {
  // Fewer than two characters cannot hold a digit and a unit, so "5" and "s" both fail.
  if (text.size() < 2) return std::nullopt;
  const auto unit = SecondsPerUnit(text.back());
  if (!unit) return std::nullopt;
  const std::string_view digits = text.substr(0, text.size() - 1);
  // from_chars takes a sign; a duration has none.
  if (digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::int64_t count = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // Any leftover character ends the match early and fails: "1.5h" stops at '.', and "1 h" stops at
  // the space.
  if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) return std::nullopt;
  // Dividing the limit, rather than multiplying the count, cannot overflow. For 'd' the count may
  // reach 3650: "3650d" gives 315360000 seconds, and "3651d" fails.
  if (count <= 0 || count > kLongestDuration.count() / *unit) return std::nullopt;
  return std::chrono::seconds(count * *unit);
}

}  // namespace vudero::fleet
