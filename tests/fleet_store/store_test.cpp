// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "store_fixture.h"

namespace vudero::fleet::testing {
namespace {

using Counts = std::array<std::int64_t, kEntryKinds>;

TEST_P(AnyStoreTest, StoresAPollAndReadsItBack) {
  auto store = Open();
  store->SyncMeters({kBoiler, kFlat});
  const std::vector<ArchiveEntry> entries{Entry(EntryKind::Daily, 86400, 0x20000), Entry(EntryKind::Hourly, 7200, 96),
                                          Entry(EntryKind::Hourly, 3600, 0), Entry(EntryKind::Events, 3000, 0x3F000)};
  const MeterReading reading = Reading("12345", entries, "hourly=2");
  store->StorePoll(Poll(kBoiler.id, 1000), &reading);

  EXPECT_EQ(store->Cursor(kBoiler.id), "hourly=2");
  const auto stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->meter, kBoiler);
  EXPECT_EQ(stored->serial, "12345");
  EXPECT_EQ(stored->deviceName, "ВРТ-12345");
  EXPECT_EQ(stored->readAt, 1000);
  EXPECT_EQ(stored->head, reading.head);
  EXPECT_EQ(stored->current, reading.current);
  // In the order of their positions in the archive memory.
  EXPECT_EQ(stored->entries, (std::vector<ArchiveEntry>{entries[2], entries[1], entries[0], entries[3]}));

  const auto statuses = store->Status();
  ASSERT_EQ(statuses.size(), 2U);
  const MeterStatus& read = statuses[0];
  EXPECT_EQ(read.meter, kBoiler);
  EXPECT_EQ(read.serial, "12345");
  EXPECT_EQ(read.lastSuccess, 1000);
  ASSERT_TRUE(read.lastAttempt);
  EXPECT_EQ(read.lastAttempt->result, PollResult::Ok);
  EXPECT_EQ(read.lastAttempt->started, 995);
  EXPECT_EQ(read.lastAttempt->bytes, 4096U);
  EXPECT_EQ(read.failuresInRow, 0);
  EXPECT_EQ(read.storedEntries, (Counts{2, 1, 0, 1}));
  EXPECT_TRUE(read.earlierSerials.empty());

  // The meter never read: known, but nothing stored.
  const MeterStatus& unread = statuses[1];
  EXPECT_EQ(unread.meter, kFlat);
  EXPECT_EQ(unread.serial, "");
  EXPECT_FALSE(unread.lastSuccess);
  EXPECT_FALSE(unread.lastAttempt);
  EXPECT_EQ(unread.storedEntries, Counts{});
  EXPECT_FALSE(store->LoadMeter(kFlat.id));
  EXPECT_FALSE(store->LoadMeter("nobody"));
  EXPECT_EQ(store->Cursor(kFlat.id), "");
}

TEST_P(AnyStoreTest, AnEntryReadAgainIsStoredOnceAndARewrittenPositionShowsTheNewest) {
  auto store = Open();
  store->SyncMeters({kBoiler});
  const MeterReading first =
      Reading("1", {Entry(EntryKind::Hourly, 3600, 0, 0x11), Entry(EntryKind::Hourly, 7200, 96),
                    Entry(EntryKind::Events, 500, 0x3F000), Entry(EntryKind::Events, 500, 0x3F010)});
  store->StorePoll(Poll(kBoiler.id, 1000), &first);
  // The next poll reads the last record and the events again (other bytes
  // would not replace what is stored; a record is the same record at
  // another position), then a new record; the ring has meanwhile
  // overwritten position 0 with a record of a later hour.
  const MeterReading second =
      Reading("1", {Entry(EntryKind::Hourly, 7200, 96, 0x77), Entry(EntryKind::Hourly, 3600, 192, 0x44),
                    Entry(EntryKind::Events, 500, 0x3F000), Entry(EntryKind::Events, 500, 0x3F010),
                    Entry(EntryKind::Hourly, 10800, 0, 0x33)});
  store->StorePoll(Poll(kBoiler.id, 2000), &second);

  EXPECT_EQ(StatusOf(*store, kBoiler.id).storedEntries, (Counts{3, 0, 0, 2}));
  const auto stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->entries, (std::vector<ArchiveEntry>{
                                 Entry(EntryKind::Hourly, 10800, 0, 0x33), Entry(EntryKind::Hourly, 7200, 96),
                                 Entry(EntryKind::Events, 500, 0x3F000), Entry(EntryKind::Events, 500, 0x3F010)}));
}

TEST_P(AnyStoreTest, ANewSerialNumberStartsANewSeriesAndTheOldOneStays) {
  auto store = Open();
  store->SyncMeters({kBoiler});
  const std::vector<ArchiveEntry> oldEntries{Entry(EntryKind::Hourly, 3600, 0, 0x01),
                                             Entry(EntryKind::Hourly, 7200, 96, 0x01)};
  const MeterReading before = Reading("100", oldEntries);
  store->StorePoll(Poll(kBoiler.id, 1000), &before);
  // The device was replaced: same keys, other bytes, and they are stored.
  const MeterReading replaced = Reading("200", {Entry(EntryKind::Hourly, 3600, 0, 0x02)});
  store->StorePoll(Poll(kBoiler.id, 2000), &replaced);

  MeterStatus status = StatusOf(*store, kBoiler.id);
  EXPECT_EQ(status.serial, "200");
  EXPECT_EQ(status.earlierSerials, (std::vector<std::string>{"100"}));
  EXPECT_EQ(status.storedEntries, (Counts{1, 0, 0, 0}));
  auto stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->serial, "200");
  EXPECT_EQ(stored->entries, replaced.entries);

  // The first device back: its series is as it was left; the current
  // values are those of this read alone.
  MeterReading back = Reading("100", {});
  back.current = {{"V_m3", "5,0", 5.0, "м³"}};
  store->StorePoll(Poll(kBoiler.id, 3000), &back);
  status = StatusOf(*store, kBoiler.id);
  EXPECT_EQ(status.earlierSerials, (std::vector<std::string>{"100", "200"}));
  EXPECT_EQ(status.storedEntries, (Counts{2, 0, 0, 0}));
  stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->entries, oldEntries);
  EXPECT_EQ(stored->current, back.current);
}

TEST_P(AnyStoreTest, MetersOnOneIndicatorKeepTheirRecordsApart) {
  auto store = Open();
  const MeterDefinition heating{"house-heating", "tcp:10.0.0.9:4001", 5, 1, std::nullopt, "tcp:10.0.0.9:4001"};
  const MeterDefinition water{"house-water", "tcp:10.0.0.9:4001", 5, 2, std::nullopt, "tcp:10.0.0.9:4001"};
  store->SyncMeters({heating, water});
  const MeterReading first = Reading("777", {Entry(EntryKind::Hourly, 3600, 0, 0x01)});
  const MeterReading second = Reading("777", {Entry(EntryKind::Hourly, 3600, 0, 0x02)});
  store->StorePoll(Poll(heating.id, 1000), &first);
  store->StorePoll(Poll(water.id, 1001), &second);

  for (const auto& [meter, reading] : {std::pair{heating, first}, std::pair{water, second}}) {
    const auto stored = store->LoadMeter(meter.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->entries, reading.entries) << meter.id;
    EXPECT_EQ(StatusOf(*store, meter.id).storedEntries, (Counts{1, 0, 0, 0})) << meter.id;
  }
}

TEST_P(AnyStoreTest, FailedPollsCountUpAndKeepTheLastSuccess) {
  auto store = Open();
  store->SyncMeters({kBoiler});
  const MeterReading good = Reading("1", {Entry(EntryKind::Hourly, 3600, 0)}, "after-3600");
  store->StorePoll(Poll(kBoiler.id, 1000), &good);
  // A failed or stopped poll stores its row only, even with a reading.
  const MeterReading partial = Reading("2", {Entry(EntryKind::Hourly, 7200, 96)}, "after-7200");
  store->StorePoll(Poll(kBoiler.id, 2000, PollResult::Failed, "no answer"), &partial);
  store->StorePoll(Poll(kBoiler.id, 3000, PollResult::Stopped), nullptr);
  store->StorePoll(Poll(kBoiler.id, 4000, PollResult::Failed, "CRC"), nullptr);

  MeterStatus status = StatusOf(*store, kBoiler.id);
  EXPECT_EQ(status.failuresInRow, 2);
  EXPECT_EQ(status.lastSuccess, 1000);
  ASSERT_TRUE(status.lastAttempt);
  EXPECT_EQ(status.lastAttempt->result, PollResult::Failed);
  EXPECT_EQ(status.lastAttempt->message, "CRC");
  EXPECT_EQ(status.lastAttempt->ended, 4000);
  EXPECT_EQ(status.serial, "1");
  EXPECT_EQ(status.storedEntries, (Counts{1, 0, 0, 0}));
  EXPECT_TRUE(status.earlierSerials.empty());
  EXPECT_EQ(store->Cursor(kBoiler.id), "after-3600");
  const auto stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->readAt, 1000);
  EXPECT_EQ(stored->entries, good.entries);

  store->StorePoll(Poll(kBoiler.id, 5000), &good);
  status = StatusOf(*store, kBoiler.id);
  EXPECT_EQ(status.failuresInRow, 0);
  EXPECT_EQ(status.lastSuccess, 5000);
}

TEST_P(AnyStoreTest, RefusesPollsItCannotStoreAndKeepsWhatItHad) {
  auto store = Open();
  store->SyncMeters({kBoiler});
  const MeterReading reading = Reading("1", {Entry(EntryKind::Hourly, 3600, 0)});
  EXPECT_THROW(store->StorePoll(Poll("unknown", 1000), &reading), StoreError);
  EXPECT_THROW(store->StorePoll(Poll(kBoiler.id, 1000), nullptr), StoreError);
  EXPECT_THROW(store->StorePoll(Poll(kBoiler.id, 1000, static_cast<PollResult>(9)), nullptr), StoreError);
  MeterReading badKind = reading;
  badKind.entries.push_back({static_cast<EntryKind>(7), 7200, 96, {}});
  EXPECT_THROW(store->StorePoll(Poll(kBoiler.id, 1000), &badKind), StoreError);
  const MeterStatus status = StatusOf(*store, kBoiler.id);
  EXPECT_FALSE(status.lastAttempt);
  EXPECT_EQ(store->Status().size(), 1U);
  // The store is still usable after a refusal.
  store->StorePoll(Poll(kBoiler.id, 1000), &reading);
  EXPECT_EQ(StatusOf(*store, kBoiler.id).lastSuccess, 1000);
}

TEST_P(AnyStoreTest, MetersStayInConfigurationOrderAndDroppedOnesKeepTheirHistory) {
  auto store = Open();
  store->SyncMeters({kBoiler, kFlat});
  const MeterReading reading = Reading("1", {Entry(EntryKind::Hourly, 3600, 0)});
  store->StorePoll(Poll(kBoiler.id, 1000), &reading);

  MeterDefinition moved = kFlat;
  moved.link = "modem:/dev/ttyACM0:5551234";
  moved.address = 9;
  const MeterDefinition added{"added", "tcp:127.0.0.1:4002", 1, 0, std::nullopt, "tcp:127.0.0.1:4002"};
  store->SyncMeters({moved, added});

  const auto statuses = store->Status();
  ASSERT_EQ(statuses.size(), 3U);
  EXPECT_EQ(statuses[0].meter, moved);
  EXPECT_EQ(statuses[1].meter, added);
  EXPECT_EQ(statuses[2].meter, kBoiler);
  EXPECT_EQ(statuses[2].lastSuccess, 1000);
  EXPECT_TRUE(store->LoadMeter(kBoiler.id));
}

TEST_F(StoreTest, OpeningRefusesWhatIsNoStore) {
  EXPECT_THROW(OpenStore("sqlite:"), StoreError);
  EXPECT_THROW(OpenStore("mysql://host/fleet"), StoreError);
  EXPECT_THROW(OpenStore("sqlite:" + (dir_ / "missing" / "fleet.sqlite").string()), StoreError);
  const std::string text = (dir_ / "notes.txt").string();
  std::ofstream(text) << "not a database, but long enough to fill the header of one, and a bit more text after that\n";
  EXPECT_THROW(OpenStore(text), StoreError);
  // A bare path is a SQLite file too.
  EXPECT_NO_THROW(OpenStore(DbPath()));
  EXPECT_TRUE(std::filesystem::exists(DbPath()));
}

VUDERO_ON_EVERY_DATABASE(AnyStoreTest);

}  // namespace
}  // namespace vudero::fleet::testing
