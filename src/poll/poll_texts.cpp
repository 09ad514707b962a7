// SPDX-License-Identifier: Apache-2.0
#include "poll/poll_texts.h"

#include <ctime>

namespace vudero::poll {

const char* PollResultName(fleet::PollResult result) {
  switch (result) {
    case fleet::PollResult::Ok:
      return "ok";
    case fleet::PollResult::Failed:
      return "failed";
    case fleet::PollResult::Stopped:
      return "stopped";
  }
  // This return is reached only for a value outside the enumerators, which then reads as a
  // failure.
  return "failed";
}

const char* EntryKindName(fleet::EntryKind kind) {
  switch (kind) {
    case fleet::EntryKind::Hourly:
      return "hourly";
    case fleet::EntryKind::Daily:
      return "daily";
    case fleet::EntryKind::Monthly:
      return "monthly";
    case fleet::EntryKind::Events:
      return "events";
  }
  // Likewise, any other value prints as "events".
  return "events";
}

std::string UtcText(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // gmtime_r gives UTC without the shared static buffer that std::gmtime uses.
  gmtime_r(&time, &utc);
  char text[32];
  // The twenty characters of this form fit well within the 32-byte buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace vudero::poll
