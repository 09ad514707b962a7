// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "fleet_store/sqlite_store.h"
#include "store_fixture.h"

namespace vudero::fleet::testing {
namespace {

// Builds count consecutive hourly entries starting at hour first, each with its own time
// hour·3600. The other values are derived from the hour alone, so overlapping calls yield
// identical entries for shared hours. For example, Hours(5, 10) repeats hours 5–9 of Hours(0, 10).
std::vector<ArchiveEntry> Hours(std::int64_t first, int count) {
  std::vector<ArchiveEntry> entries;
  for (int i = 0; i < count; ++i) {
    const std::int64_t hour = first + i;
    entries.push_back(Entry(EntryKind::Hourly, hour * 3600, (hour % 2048) * 96, static_cast<std::uint8_t>(hour)));
  }
  return entries;
}

// Expected values: the boiler's second poll reports serial "2", so "1" must appear among its
// earlier serials. The flat's single failed poll gives one failure in a row. The last cursor
// stored is "15".
TEST_P(AnyStoreTest, ReopeningTheFileKeepsEverything) {
  std::vector<MeterStatus> before;
  std::optional<StoredMeter> stored;
  {
    // This store is destroyed when the block ends, before the second Open, so everything compared
    // afterwards has to come from the file.
    auto store = Open();
    store->SyncMeters({kBoiler, kFlat});
    const MeterReading first = Reading("1", Hours(0, 10), "10");
    const MeterReading second = Reading("2", Hours(5, 10), "15");
    store->StorePoll(Poll(kBoiler.id, 1000), &first);
    store->StorePoll(Poll(kBoiler.id, 2000), &second);
    store->StorePoll(Poll(kFlat.id, 2001, PollResult::Failed, "silent"), nullptr);
    before = store->Status();
    stored = store->LoadMeter(kBoiler.id);
  }
  auto store = Open();
  const auto after = store->Status();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].meter, before[i].meter);
    EXPECT_EQ(after[i].serial, before[i].serial);
    EXPECT_EQ(after[i].lastSuccess, before[i].lastSuccess);
    EXPECT_EQ(after[i].lastAttempt.has_value(), before[i].lastAttempt.has_value());
    EXPECT_EQ(after[i].failuresInRow, before[i].failuresInRow);
    EXPECT_EQ(after[i].storedEntries, before[i].storedEntries);
    EXPECT_EQ(after[i].earlierSerials, before[i].earlierSerials);
  }
  EXPECT_EQ(after[0].earlierSerials, (std::vector<std::string>{"1"}));
  // Failures in a row for the flat meter, from its single failed poll.
  EXPECT_EQ(after[1].failuresInRow, 1);
  const auto reloaded = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(reloaded && stored);
  EXPECT_EQ(reloaded->entries, stored->entries);
  EXPECT_EQ(reloaded->current, stored->current);
  EXPECT_EQ(reloaded->head, stored->head);
  EXPECT_EQ(store->Cursor(kBoiler.id), "15");
}

// The child stores one poll, then a large one, and is killed inside that
// one's transaction once everything is written: the database must show the
// first poll whole and nothing of the second, and take the second again.
TEST_F(StoreTest, AProcessKilledWhileStoringLeavesTheStoreAsBefore) {
  // The pipe tells the parent when the child has reached the hook during its second poll. If the
  // child dies early instead, its write end closes and read returns 0. This depends on the parent
  // closing its own write end first, or read would block forever.
  Open()->SyncMeters({kBoiler});
  const MeterReading first = Reading("1", Hours(0, 24), "24");
  // Large enough that SQLite writes pages to the file before the commit.
  const MeterReading large = Reading("1", Hours(24, 40000), "40024");

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    try {
      int polls = 0;
      auto store = OpenSqliteStore(DbPath(), {[&] {
                                     // The first poll's hook returns and lets that poll finish.
                                     // The second signals the parent and then blocks, so the kill
                                     // lands in the middle of storing.
                                     if (++polls < 2) return;
                                     [[maybe_unused]] auto written = ::write(ready[1], "!", 1);
                                     for (;;) ::pause();
                                   }});
      store->StorePoll(Poll(kBoiler.id, 1000), &first);
      store->StorePoll(Poll(kBoiler.id, 2000), &large);
    } catch (...) {
    }
    ::_exit(1);
  }
  ::close(ready[1]);
  char byte = 0;
  const auto got = ::read(ready[0], &byte, 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int childStatus = 0;
  ::waitpid(child, &childStatus, 0);
  // Checked only after the kill and waitpid, so the child is reaped even when the test fails.
  ASSERT_EQ(got, 1) << "the child ended before its second poll";

  auto store = Open();
  MeterStatus status = StatusOf(*store, kBoiler.id);
  // Only the first poll survives: success at 1000, 24 entries, cursor "24".
  EXPECT_EQ(status.lastSuccess, 1000);
  EXPECT_EQ(status.storedEntries[0], 24);
  EXPECT_EQ(store->Cursor(kBoiler.id), "24");
  auto stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->entries.size(), 24U);

  // Storing the large reading again must succeed in full. Hours 24 onward do not overlap the first
  // poll, so the count becomes 24 + 40000 = 40024.
  store->StorePoll(Poll(kBoiler.id, 3000), &large);
  status = StatusOf(*store, kBoiler.id);
  EXPECT_EQ(status.storedEntries[0], 40024);
  EXPECT_EQ(store->Cursor(kBoiler.id), "40024");
}

// Readers store from threads of their own, a status query runs meanwhile,
// and a second connection (another process's) writes to the same file.
TEST_P(AnyStoreTest, SeveralThreadsStoreAtOnce) {
  // Each meter gets 15 polls of 4 new hours, 60 entries in all. Meter mN always reports serial SN,
  // which the check at the end compares through the id's tail.
  constexpr int kMeters = 6;
  constexpr int kPolls = 15;
  constexpr int kHoursPerPoll = 4;
  std::vector<MeterDefinition> meters;
  for (int i = 0; i < kMeters; ++i)
    meters.push_back({"m" + std::to_string(i), "tcp:127.0.0.1:" + std::to_string(4000 + i), 1, 0, std::nullopt, ""});
  auto store = Open();
  store->SyncMeters(meters);
  // A second connection to the same file, standing in for another process writing alongside.
  auto other = Open();

  std::atomic<bool> done{false};
  std::atomic<int> statusErrors{0};
  std::thread watcher([&] {
    while (!done) {
      try {
        // A wrong meter count and a thrown StoreError both count as status errors while the writes
        // run.
        if (store->Status().size() != kMeters) ++statusErrors;
      } catch (const StoreError&) {
        ++statusErrors;
      }
    }
  });
  std::vector<std::thread> readers;
  std::atomic<int> storeErrors{0};
  for (int i = 0; i < kMeters; ++i) {
    readers.emplace_back([&, i] {
      // Even meters write through store and odd ones through other, so both connections write
      // concurrently.
      FleetStore& target = i % 2 == 0 ? *store : *other;
      for (int poll = 0; poll < kPolls; ++poll) {
        const MeterReading reading =
            Reading("S" + std::to_string(i), Hours(poll * kHoursPerPoll, kHoursPerPoll), std::to_string(poll));
        try {
          target.StorePoll(Poll(meters[i].id, 1000 + poll), &reading);
          // After polls 4, 9 and 14 a failure follows. Poll 14 is the last, so every meter ends
          // with exactly one failure in a row, while its cursor stays "14" from the last
          // successful poll.
          if (poll % 5 == 4) target.StorePoll(Poll(meters[i].id, 1000 + poll, PollResult::Failed, "busy"), nullptr);
        } catch (const StoreError&) {
          ++storeErrors;
        }
      }
    });
  }
  for (auto& reader : readers) reader.join();
  // Set only after every reader has joined, so the watcher runs through the whole write phase.
  done = true;
  watcher.join();

  EXPECT_EQ(storeErrors, 0);
  EXPECT_EQ(statusErrors, 0);
  for (const MeterStatus& status : store->Status()) {
    EXPECT_EQ(status.storedEntries[0], kPolls * kHoursPerPoll) << status.meter.id;
    EXPECT_EQ(status.failuresInRow, 1) << status.meter.id;
    EXPECT_EQ(status.serial, "S" + status.meter.id.substr(1));
    EXPECT_EQ(store->Cursor(status.meter.id), std::to_string(kPolls - 1));
  }
}

// Two pollers with stores of their own store the same meter's overlapping
// readings at once (a lease ran out while the first was still storing):
// neither fails, and every entry is stored and counted once.
TEST_P(AnyStoreTest, TwoPollersStoringTheSameSeriesAtOnceCountEachEntryOnce) {
  // Twelve polls of one day each: the union is hours 0–287, so both pollers together must leave
  // exactly 288 entries.
  constexpr int kPolls = 12;
  constexpr int kHoursPerPoll = 24;
  Open()->SyncMeters({kBoiler});
  std::vector<std::unique_ptr<FleetStore>> pollers;
  pollers.push_back(Open());
  pollers.push_back(Open());
  std::atomic<int> errors{0};
  std::vector<std::thread> threads;
  for (std::size_t p = 0; p < pollers.size(); ++p) {
    threads.emplace_back([&, p] {
      for (int poll = 0; poll < kPolls; ++poll) {
        // Each poll reads its own day and the one before again.
        const int first = poll == 0 ? 0 : (poll - 1) * kHoursPerPoll;
        const MeterReading reading = Reading("1", Hours(first, (poll + 1) * kHoursPerPoll - first));
        try {
          pollers[p]->StorePoll(Poll(kBoiler.id, 1000 + poll), &reading);
        } catch (const StoreError& error) {
          ADD_FAILURE() << error.what();
          ++errors;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(errors, 0);
  const MeterStatus status = StatusOf(*pollers[0], kBoiler.id);
  EXPECT_EQ(status.storedEntries[0], kPolls * kHoursPerPoll);
  // Both pollers report the same serial, so no earlier serial is recorded.
  EXPECT_TRUE(status.earlierSerials.empty());
  // The other connection must see the same count, so the deduplication is in the stored data
  // itself.
  EXPECT_EQ(pollers[1]->LoadMeter(kBoiler.id)->entries.size(), static_cast<std::size_t>(kPolls * kHoursPerPoll));
}

}  // namespace
}  // namespace vudero::fleet::testing
