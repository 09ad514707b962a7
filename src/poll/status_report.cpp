// SPDX-License-Identifier: Apache-2.0
#include "poll/status_report.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "poll/poll_texts.h"

namespace vudero::poll {
namespace {

using fleet::EntryKind;
using fleet::MeterStatus;

// The int is cast straight to EntryKind, so the loops below rely on kinds being numbered 0 to
// kEntryKinds-1.
const char* KindName(int kind) { return EntryKindName(static_cast<EntryKind>(kind)); }

// Items are joined with ", " in their given order, and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The site of a serial or modem meter bound to one; none for the others.
std::optional<std::string> SiteOf(const MeterStatus& m) {
  // An empty site string counts as no site, so the text line leaves it out and the JSON writes
  // null.
  if (!m.meter.site || m.meter.site->empty()) return std::nullopt;
  return m.meter.site;
}

// A lease that has run out holds nothing: its poller died or lost it.
std::optional<fleet::Lease> LiveLease(const MeterStatus& m, const StatusClock& clock) {
  // A lease that ends exactly at now is already treated as expired.
  if (!m.lease || m.lease->until <= clock.now) return std::nullopt;
  return m.lease;
}

// Fields are separated by two spaces. An unknown serial shows "-", and every archive kind's count
// is listed, even when it is 0. The flags come last, after the live lease.
std::string MeterLine(const MeterStatus& m, const StatusClock& clock) {
  std::string line = m.meter.id + "  " + m.meter.link;
  if (const auto site = SiteOf(m)) line += "  site " + *site;
  line += "  serial " + (m.serial.empty() ? "-" : m.serial);
  line += "  last success " + (m.lastSuccess ? UtcText(*m.lastSuccess) : std::string("never"));
  if (m.lastAttempt) {
    line += "  last attempt " + UtcText(m.lastAttempt->ended) + " " + PollResultName(m.lastAttempt->result);
    if (!m.lastAttempt->message.empty()) line += ": " + m.lastAttempt->message;
  } else {
    line += "  never attempted";
  }
  line += "  records";
  for (int kind = 0; kind < fleet::kEntryKinds; ++kind)
    line += std::string(" ") + KindName(kind) + " " + std::to_string(m.storedEntries[static_cast<std::size_t>(kind)]);
  if (!m.earlierSerials.empty()) line += "  earlier serials " + Joined(m.earlierSerials);
  if (const auto lease = LiveLease(m, clock)) line += "  held by " + lease->poller + " until " + UtcText(lease->until);
  if (IsOverdue(m, clock)) line += "  OVERDUE";
  if (IsFailing(m)) line += "  FAILING (" + std::to_string(m.failuresInRow) + " in a row)";
  return line + "\n";
}

// The ids keep the meters' input order. mark is any callable that takes a MeterStatus, such as
// IsFailing or a lambda that captures the clock.
std::vector<std::string> IdsWhere(const std::vector<MeterStatus>& meters, auto mark) {
  std::vector<std::string> ids;
  for (const MeterStatus& m : meters)
    if (mark(m)) ids.push_back(m.meter.id);
  return ids;
}

// Both times are rendered as UTC text and the result by its name, as in the text line.
nlohmann::json AttemptJson(const fleet::PollRecord& poll) {
  nlohmann::json attempt{
      {"started", UtcText(poll.started)}, {"ended", UtcText(poll.ended)}, {"result", PollResultName(poll.result)},
      {"message", poll.message},          {"bytes", poll.bytes},          {"attempts", poll.attempts}};
  // Polls stored before pollers had names name none.
  if (!poll.poller.empty()) attempt["poller"] = poll.poller;
  return attempt;
}

nlohmann::json LeaseJson(const std::optional<fleet::Lease>& lease) {
  if (!lease) return nullptr;
  return {{"poller", lease->poller}, {"until", UtcText(lease->until)}};
}

// An absent value becomes null rather than a missing key, so every meter object has the same keys.
// The lease appears only while it is live.
nlohmann::json MeterJson(const MeterStatus& m, const StatusClock& clock) {
  nlohmann::json stored = nlohmann::json::object();
  for (int kind = 0; kind < fleet::kEntryKinds; ++kind)
    stored[KindName(kind)] = m.storedEntries[static_cast<std::size_t>(kind)];
  return {{"id", m.meter.id},
          {"link", m.meter.link},
          {"address", m.meter.address},
          {"system", m.meter.system},
          {"site", SiteOf(m) ? nlohmann::json(*SiteOf(m)) : nlohmann::json(nullptr)},
          {"lease", LeaseJson(LiveLease(m, clock))},
          {"serial", m.serial.empty() ? nlohmann::json(nullptr) : nlohmann::json(m.serial)},
          {"earlier_serials", m.earlierSerials},
          {"last_success", m.lastSuccess ? nlohmann::json(UtcText(*m.lastSuccess)) : nlohmann::json(nullptr)},
          {"last_attempt", m.lastAttempt ? AttemptJson(*m.lastAttempt) : nlohmann::json(nullptr)},
          {"failures_in_row", m.failuresInRow},
          {"stored", stored},
          {"overdue", IsOverdue(m, clock)},
          {"failing", IsFailing(m)}};
}

}  // namespace

bool IsOverdue(const MeterStatus& meter, const StatusClock& clock) {
  const auto interval = clock.intervals.find(meter.meter.id);
  // For example, an interval of 900 s allows 1800 s. A meter last read successfully 2000 s ago is
  // overdue, and one exactly 1800 s ago is not.
  const std::int64_t allowed = interval == clock.intervals.end() ? kOverdueWithoutConfig : 2 * interval->second;
  // A meter with no success at all is overdue whatever its interval.
  return !meter.lastSuccess || clock.now - *meter.lastSuccess > allowed;
}

// Any nonzero run of failures marks a meter as failing, so a single failure since the last success
// is enough.
bool IsFailing(const MeterStatus& meter) { return meter.failuresInRow > 0; }

std::string StatusText(const std::vector<MeterStatus>& meters, const StatusClock& clock) {
  std::string text;
  for (const MeterStatus& m : meters) text += MeterLine(m, clock);
  // A meter can appear in both the overdue and the failing list.
  const auto overdue = IdsWhere(meters, [&](const MeterStatus& m) { return IsOverdue(m, clock); });
  const auto failing = IdsWhere(meters, IsFailing);
  text += std::to_string(meters.size()) + (meters.size() == 1 ? " meter" : " meters");
  // The closing phrase appears only when both lists are empty; otherwise each list that has
  // entries is appended.
  if (overdue.empty() && failing.empty()) return text + "; none overdue or failing\n";
  if (!overdue.empty()) text += "; overdue: " + Joined(overdue);
  if (!failing.empty()) text += "; failing: " + Joined(failing);
  return text + "\n";
}

std::string StatusJson(const std::vector<MeterStatus>& meters, const StatusClock& clock) {
  nlohmann::json list = nlohmann::json::array();
  for (const MeterStatus& m : meters) list.push_back(MeterJson(m, clock));
  const nlohmann::json document{
      {"now", UtcText(clock.now)},
      {"meters", list},
      {"overdue", IdsWhere(meters, [&](const MeterStatus& m) { return IsOverdue(m, clock); })},
      {"failing", IdsWhere(meters, IsFailing)}};
  // Invalid UTF-8 in a device text or a message is replaced rather than thrown on, so one bad
  // string does not lose the whole document.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace vudero::poll
