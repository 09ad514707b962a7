// SPDX-License-Identifier: Apache-2.0
#include "poll/run_report.h"

#include <gtest/gtest.h>

#include "memory_store.h"
#include "poll/reading_counter.h"

namespace vudero::poll {
namespace {

using fleet::PollRecord;
using fleet::PollResult;

// Polls of two meters, a success then a failure of the same meter: each
// line counts the records of its own poll, never another's.
TEST(RunReportTest, EachPollLineCountsTheRecordsItsReadBrought) {
  // ReadingCounter passes each poll on to the memory store and counts the entries of its reading
  // per meter until TakeRecords collects them.
  testing::MemoryStore inner;
  ReadingCounter store(inner);
  fleet::MeterReading reading;
  reading.entries.resize(25);
  fleet::MeterReading small;
  small.entries.resize(1);

  // From the expected lines, the second and third numbers are start and end: 100 to 103 prints "3
  // s", 200 to 230 prints "30 s".
  const PollRecord first{"b-1", 100, 103, PollResult::Ok, "", 20480, 1, ""};
  const PollRecord other{"b-2", 100, 101, PollResult::Ok, "", 900, 2, ""};
  const PollRecord failed{"b-1", 200, 230, PollResult::Failed, "no reply from address 1", 12, 3, ""};
  store.StorePoll(first, &reading);
  store.StorePoll(other, &small);
  // One record or one attempt is printed in the singular.
  EXPECT_EQ(PollLine(first, store.TakeRecords("b-1")), "b-1 ok, 25 records, 20480 bytes, 1 attempt, 3 s\n");
  EXPECT_EQ(PollLine(other, store.TakeRecords("b-2")), "b-2 ok, 1 record, 900 bytes, 2 attempts, 1 s\n");
  // A failed poll has no reading, so it adds no records and its line ends with the message.
  store.StorePoll(failed, nullptr);
  EXPECT_EQ(PollLine(failed, store.TakeRecords("b-1")),
            "b-1 failed, 0 records, 12 bytes, 3 attempts, 30 s: no reply from address 1\n");
  // TakeRecords empties the count: a second take for b-1 gives 0.
  EXPECT_EQ(store.TakeRecords("b-1"), 0u);
  // The inner store still received all three polls in order.
  ASSERT_EQ(inner.polls.size(), 3u);
  EXPECT_EQ(inner.polls[2].message, "no reply from address 1");
}

TEST(RunReportTest, SummaryCountsTheRoundAndTheRecordsStored) {
  fleet::RoundSummary round;
  round.due = 5;
  round.ok = 3;
  round.failed = 1;
  round.stopped = 1;
  // "1 stopped" appears here, but not in the round below that has none stopped.
  EXPECT_EQ(SummaryLine(round, {24, 1, 0, 3}),
            "5 meters due: 3 ok, 1 failed, 1 stopped; records stored: hourly 24, daily 1, monthly 0, events 3\n");
  fleet::MeterStatus a;
  a.storedEntries = {10, 2, 1, 0};
  fleet::MeterStatus b;
  b.storedEntries = {5, 0, 0, 7};
  // Sums per table: hourly 10 + 5 = 15, daily 2 + 0, monthly 1 + 0, events 0 + 7.
  EXPECT_EQ(TotalStored({a, b}), (StoredCounts{15, 2, 1, 7}));
  EXPECT_EQ(SummaryLine({1, 1, 0, 0}, {}),
            "1 meter due: 1 ok, 0 failed; records stored: hourly 0, daily 0, monthly 0, events 0\n");
  // Another poller on the database held some, or read them first.
  EXPECT_EQ(SummaryLine({6, 2, 0, 0, 3, 1}, {}),
            "6 meters due: 2 ok, 0 failed, 3 left to other pollers, 1 no longer due; records stored: hourly 0, "
            "daily 0, monthly 0, events 0\n");
}

}  // namespace
}  // namespace vudero::poll
