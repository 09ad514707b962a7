// SPDX-License-Identifier: Apache-2.0
#include "poll/run_report.h"

#include "poll/poll_texts.h"

namespace vudero::poll {
namespace {

// Only exactly 1 takes the singular, so 0 gives "0 records" and 2 gives "2 records".
std::string Counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string PollLine(const fleet::PollRecord& poll, std::size_t records) {
  std::string line = poll.meterId + " " + PollResultName(poll.result);
  // The record count is cast to std::int64_t so that all three counts share Counted.
  line += ", " + Counted(static_cast<std::int64_t>(records), "record", "records");
  line += ", " + Counted(static_cast<std::int64_t>(poll.bytes), "byte", "bytes");
  line += ", " + Counted(poll.attempts, "attempt", "attempts");
  // The time is the stored end minus the stored start, so started 100 and ended 103 gives "3 s".
  line += ", " + std::to_string(poll.ended - poll.started) + " s";
  if (!poll.message.empty()) line += ": " + poll.message;
  return line + "\n";
}

// Each kind index runs over the whole array, so every meter's storedEntries must have at least
// kEntryKinds slots. With no meters the result is all zeros.
StoredCounts TotalStored(const std::vector<fleet::MeterStatus>& meters) {
  StoredCounts total{};
  for (const fleet::MeterStatus& m : meters)
    for (std::size_t kind = 0; kind < total.size(); ++kind) total[kind] += m.storedEntries[kind];
  return total;
}

// Due, ok and failed always appear, and the other three counts appear only when they are nonzero.
// For example, due 3, ok 2 and failed 1 gives "3 meters due: 2 ok, 1 failed; records stored: ...".
std::string SummaryLine(const fleet::RoundSummary& round, const StoredCounts& added) {
  std::string line = Counted(round.due, "meter", "meters") + " due: " + std::to_string(round.ok) + " ok, " +
                     std::to_string(round.failed) + " failed";
  if (round.stopped != 0) line += ", " + std::to_string(round.stopped) + " stopped";
  // Several pollers on one database: the meters this one did not read.
  if (round.leftToOthers != 0) line += ", " + std::to_string(round.leftToOthers) + " left to other pollers";
  if (round.noLongerDue != 0) line += ", " + std::to_string(round.noLongerDue) + " no longer due";
  line += "; records stored:";
  // Kinds are listed in enum order, the first after a space and each later one after a comma.
  for (std::size_t kind = 0; kind < added.size(); ++kind)
    line += std::string(kind == 0 ? " " : ", ") + EntryKindName(static_cast<fleet::EntryKind>(kind)) + " " +
            std::to_string(added[kind]);
  return line + "\n";
}

}  // namespace vudero::poll
