// SPDX-License-Identifier: Apache-2.0
// Several pollers on one database: claims and leases, histories, and the
// configuration kept in the database.
#include <gtest/gtest.h>

#include <limits>

#include "store_fixture.h"

namespace vudero::fleet::testing {
namespace {

// A due check that accepts any history, so only sites and leases decide the claim.
const auto kAlwaysDue = [](const PollHistory&) { return true; };

// Leases last 60 seconds unless given otherwise, so a claim at 1000 holds until 1060.
LeaseRequest Request(const std::string& poller, const std::string& site, std::int64_t now, std::int64_t seconds = 60) {
  return {poller, site, now, seconds};
}

struct ClaimCase {
  const char* what;
  // nullopt means the meter has no site at all. An empty string is a site name of its own, and
  // only unsited pollers match it.
  std::optional<std::string> meterSite;
  // A lease another claim left before: its poller and until when.
  std::optional<Lease> before;
  LeaseRequest request;
  bool due;
  ClaimResult expected;
};

// Rules these cases encode: a lease whose end equals now has run out, and a poller may renew its
// own. A sited meter needs a poller of the same site, while any poller may claim an unsited meter.
// The lease is checked before the due check, so a meter that is both leased and not due reports
// Leased.
TEST_P(AnyStoreTest, ClaimsFollowSitesLeasesAndTheStoredHistory) {
  const std::vector<ClaimCase> cases{
      {"a free meter", "north", std::nullopt, Request("a", "north", 1000), true, ClaimResult::Claimed},
      {"leased by another", "north", Lease{"b", 1060}, Request("a", "north", 1000), true, ClaimResult::Leased},
      {"another's lease runs out now", "north", Lease{"b", 1000}, Request("a", "north", 1000), true,
       ClaimResult::Claimed},
      {"another's lease ran out", "north", Lease{"b", 900}, Request("a", "north", 1000), true, ClaimResult::Claimed},
      {"its own lease", "north", Lease{"a", 1060}, Request("a", "north", 1000), true, ClaimResult::Claimed},
      {"another site's line", "south", std::nullopt, Request("a", "north", 1000), true, ClaimResult::OtherSite},
      {"a site named only by pollers without one", "", std::nullopt, Request("a", "north", 1000), true,
       ClaimResult::OtherSite},
      {"a poller without a site", "", std::nullopt, Request("a", "", 1000), true, ClaimResult::Claimed},
      {"no site, a poller with one", std::nullopt, std::nullopt, Request("a", "north", 1000), true,
       ClaimResult::Claimed},
      {"no site, a poller without one", std::nullopt, std::nullopt, Request("a", "", 1000), true, ClaimResult::Claimed},
      {"read meanwhile", "north", std::nullopt, Request("a", "north", 1000), false, ClaimResult::NotDue},
      {"not due, and leased by another", "north", Lease{"b", 1060}, Request("a", "north", 1000), false,
       ClaimResult::Leased},
  };
  std::vector<MeterDefinition> meters;
  // One meter per case, numbered by position and carrying the case's site.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    meters.push_back(
        {"m" + std::to_string(i), "serial:/dev/ttyS0", static_cast<int>(i + 1), 0, cases[i].meterSite, ""});
  }
  auto store = Open();
  store->SyncMeters(meters);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ClaimCase& c = cases[i];
    if (c.before) {
      const std::string site = c.meterSite.value_or("");
      // Recreates the earlier lease by claiming at time 0 for until seconds. For example,
      // Lease{"b", 1060} becomes a claim by b at 0 for 1060 s, ending at 1060. The meter's own
      // site is used so the site check passes.
      ASSERT_EQ(store->ClaimMeter(meters[i].id, Request(c.before->poller, site, 0, c.before->until), kAlwaysDue),
                ClaimResult::Claimed)
          << c.what;
    }
    std::optional<PollHistory> asked;
    // Records the history the store passes in, so the test can check what the claim saw.
    const auto due = [&](const PollHistory& history) {
      asked = history;
      return c.due;
    };
    EXPECT_EQ(store->ClaimMeter(meters[i].id, c.request, due), c.expected) << c.what;
    const MeterStatus status = StatusOf(*store, meters[i].id);
    if (c.expected == ClaimResult::Claimed) {
      // A granted lease ends at now + seconds, for example 1000 + 60 = 1060.
      EXPECT_EQ(status.lease, (Lease{c.request.poller, c.request.now + c.request.seconds})) << c.what;
      // No poll was stored for this meter, so the history seen must be the default one.
      EXPECT_EQ(asked, PollHistory{}) << c.what;
    } else {
      // A refused claim leaves any earlier lease untouched, or none at all.
      EXPECT_EQ(status.lease, c.before) << c.what;
    }
  }
  // An id that was never synced gives Unknown.
  EXPECT_EQ(store->ClaimMeter("nobody", Request("a", "", 1000), kAlwaysDue), ClaimResult::Unknown);
}

TEST_P(AnyStoreTest, APollEndsItsPollersLeaseAndReleaseEndsOnlyOnesOwn) {
  auto store = Open();
  store->SyncMeters({kBoiler, kFlat});
  ASSERT_EQ(store->ClaimMeter(kBoiler.id, Request("poller-1", "", 1000), kAlwaysDue), ClaimResult::Claimed);
  ASSERT_EQ(store->ClaimMeter(kFlat.id, Request("poller-2", "", 1000), kAlwaysDue), ClaimResult::Claimed);

  // A poll by another poller leaves the lease; its poller's poll ends it.
  PollRecord byOther = Poll(kFlat.id, 1010, PollResult::Failed, "silent");
  // Poll stores the poll as poller-1's, as checked below. The flat meter's lease belongs to
  // poller-2, so it stays.
  store->StorePoll(byOther, nullptr);
  EXPECT_EQ(StatusOf(*store, kFlat.id).lease, (Lease{"poller-2", 1060}));
  const MeterReading reading = Reading("1", {Entry(EntryKind::Hourly, 3600, 0)});
  // This poll is by the lease holder, so the boiler's lease ends and the boiler is free at 1021,
  // well before 1060.
  store->StorePoll(Poll(kBoiler.id, 1020), &reading);
  MeterStatus boiler = StatusOf(*store, kBoiler.id);
  EXPECT_FALSE(boiler.lease);
  ASSERT_TRUE(boiler.lastAttempt);
  EXPECT_EQ(boiler.lastAttempt->poller, "poller-1");
  EXPECT_EQ(StatusOf(*store, kFlat.id).lastAttempt->poller, "poller-1");
  // Free again: another poller takes it at once.
  EXPECT_EQ(store->ClaimMeter(kBoiler.id, Request("poller-2", "", 1021), kAlwaysDue), ClaimResult::Claimed);

  // A release by a poller that holds no lease changes nothing.
  store->ReleaseMeter(kFlat.id, "poller-1");
  EXPECT_EQ(StatusOf(*store, kFlat.id).lease, (Lease{"poller-2", 1060}));
  // poller-2's lease runs until 1060, so a claim at 1030 is refused.
  EXPECT_EQ(store->ClaimMeter(kFlat.id, Request("poller-1", "", 1030), kAlwaysDue), ClaimResult::Leased);
  store->ReleaseMeter(kFlat.id, "poller-2");
  EXPECT_FALSE(StatusOf(*store, kFlat.id).lease);
  EXPECT_EQ(store->ClaimMeter(kFlat.id, Request("poller-1", "", 1030), kAlwaysDue), ClaimResult::Claimed);
}

// Expected boiler history: the stopped poll at 3500 neither counts as a failure nor resets the
// run. Only the failures at 3000 and 4000 follow the last success, giving {4000, 2}. A meter with
// no polls still has an entry, holding the default history.
TEST_P(AnyStoreTest, HistoriesAgreeWithStatusAndReachTheClaim) {
  auto store = Open();
  const MeterDefinition never{"never", "tcp:127.0.0.1:4003", 1, 0, std::nullopt, "tcp:127.0.0.1:4003"};
  store->SyncMeters({kBoiler, kFlat, never});
  const MeterReading reading = Reading("1", {});
  store->StorePoll(Poll(kBoiler.id, 1000, PollResult::Failed, "x"), nullptr);
  store->StorePoll(Poll(kBoiler.id, 2000), &reading);
  store->StorePoll(Poll(kBoiler.id, 3000, PollResult::Failed, "x"), nullptr);
  store->StorePoll(Poll(kBoiler.id, 3500, PollResult::Stopped), nullptr);
  store->StorePoll(Poll(kBoiler.id, 4000, PollResult::Failed, "x"), nullptr);
  store->StorePoll(Poll(kFlat.id, 1500, PollResult::Failed, "x"), nullptr);

  const auto histories = store->Histories();
  ASSERT_EQ(histories.size(), 3U);
  EXPECT_EQ(histories.at(kBoiler.id), (PollHistory{4000, 2}));
  EXPECT_EQ(histories.at(kFlat.id), (PollHistory{1500, 1}));
  EXPECT_EQ(histories.at(never.id), PollHistory{});
  for (const MeterStatus& status : store->Status()) {
    const PollHistory& history = histories.at(status.meter.id);
    EXPECT_EQ(history.failuresInRow, status.failuresInRow) << status.meter.id;
    EXPECT_EQ(history.lastAttemptEnded,
              status.lastAttempt ? std::optional<std::int64_t>(status.lastAttempt->ended) : std::nullopt);
    std::optional<PollHistory> asked;
    // The due check returns false, so no lease is taken, and the loop can ask each meter in turn.
    store->ClaimMeter(status.meter.id, Request("p", "", 5000), [&](const PollHistory& seen) {
      asked = seen;
      return false;
    });
    EXPECT_EQ(asked, history) << status.meter.id;
  }
}

TEST_P(AnyStoreTest, AnImportedConfigurationIsTheNewestAndRegistersItsMeters) {
  auto store = Open();
  EXPECT_FALSE(store->LoadConfig());
  // Before any import LoadConfig is empty. Afterwards it returns text, path and stamp exactly as
  // given.
  const StoredConfig first{"[[meter]]\nid = \"boiler-3\"\n", "/etc/vudero/fleet.toml", 1000};
  store->ImportConfig(first, {kBoiler});
  EXPECT_EQ(store->LoadConfig(), first);

  // Imported again, older stamp or not, the last import is in force; a
  // meter's site moves with it.
  const StoredConfig second{"# «ВРТ» 'quoted' \"text\"\n", "fleet-new.toml", 900};
  MeterDefinition moved = kBoiler;
  moved.site = "north";
  store->ImportConfig(second, {kFlat, moved});
  // A fresh connection must see the new configuration and the meters it brings.
  auto other = Open();
  EXPECT_EQ(other->LoadConfig(), second);
  const auto statuses = other->Status();
  ASSERT_EQ(statuses.size(), 2U);
  EXPECT_EQ(statuses[0].meter, kFlat);
  EXPECT_EQ(statuses[1].meter, moved);
  // The boiler's site is now north, so a poller from the south is turned away.
  EXPECT_EQ(other->ClaimMeter(kBoiler.id, Request("p", "south", 1000), kAlwaysDue), ClaimResult::OtherSite);
}

// Two meters behind one gateway: while one poller reads one of them, no
// other poller may open the line for the other; once its poll is stored
// the line is free again.
TEST_P(AnyStoreTest, AMeterOfALineAnotherPollerHoldsIsLeased) {
  auto store = Open();
  const std::string line = "tcp:10.0.0.9:4001";
  const MeterDefinition heating{"heating", line, 5, 1, std::nullopt, line};
  const MeterDefinition water{"water", line, 5, 2, std::nullopt, line};
  store->SyncMeters({heating, water, kBoiler});
  // From here on, a claim on one meter makes its whole line busy for every other poller. The
  // poller holding the line may still claim the line's other meter, as a does at 1002.
  ASSERT_EQ(store->ClaimMeter(heating.id, Request("a", "", 1000), kAlwaysDue), ClaimResult::Claimed);
  EXPECT_EQ(store->ClaimMeter(water.id, Request("b", "", 1001), kAlwaysDue), ClaimResult::Leased);
  EXPECT_EQ(store->ClaimMeter(kBoiler.id, Request("b", "", 1001), kAlwaysDue), ClaimResult::Claimed);
  EXPECT_EQ(store->ClaimMeter(water.id, Request("a", "", 1002), kAlwaysDue), ClaimResult::Claimed);
  // Sets the poller explicitly, so the stored poll ends that poller's lease.
  const auto failedPoll = [](const MeterDefinition& meter, std::int64_t ended, const std::string& poller) {
    PollRecord poll = Poll(meter.id, ended, PollResult::Failed, "no reply");
    poll.poller = poller;
    return poll;
  };
  store->StorePoll(failedPoll(heating, 1010, "a"), nullptr);
  // a's poll ended its heating lease, but a still holds water on the same line, so b is kept out.
  EXPECT_EQ(store->ClaimMeter(heating.id, Request("b", "", 1011), kAlwaysDue), ClaimResult::Leased);
  store->StorePoll(failedPoll(water, 1020, "a"), nullptr);
  // With both of a's leases ended, the line is free. b now holds heating until 1021 + 60 = 1081.
  EXPECT_EQ(store->ClaimMeter(heating.id, Request("b", "", 1021), kAlwaysDue), ClaimResult::Claimed);
  // A lease left by a poller that died holds the line until it runs out.
  EXPECT_EQ(store->ClaimMeter(water.id, Request("a", "", 1080), kAlwaysDue), ClaimResult::Leased);
  // At 1081 b's lease ends exactly, which counts as run out.
  EXPECT_EQ(store->ClaimMeter(water.id, Request("a", "", 1081), kAlwaysDue), ClaimResult::Claimed);
}

TEST_P(AnyStoreTest, ValuesComeBackExactly) {
  auto store = Open();
  store->SyncMeters({kBoiler});
  // The serial is non-ASCII. The events entry carries an empty value list, which must still come
  // back.
  MeterReading reading = Reading("Ω-1", {Entry(EntryKind::Hourly, 3600, 0, 0x00), {EntryKind::Events, 10, 16, {}}});
  // The zero bytes at both ends must survive, along with everything between them.
  reading.head = {0x00, 0x5C, 0x78, 0xFF, 0x27, 0x00};
  // These values test precision: a subnormal-scale number, the largest double, and one with more
  // digits than a double keeps. Each must come back exactly.
  reading.current = {{"a", "0,1", 0.1, "м³"},
                     {"b", "", 1e-300, ""},
                     {"d", "", std::numeric_limits<double>::max(), ""},
                     {"e", "", 123456789.123456789, ""},
                     {"nan", "—", std::numeric_limits<double>::quiet_NaN(), ""}};
  reading.cursor = "it's \"quoted\" \\ $1";
  store->StorePoll(Poll(kBoiler.id, 1000), &reading);
  const auto stored = store->LoadMeter(kBoiler.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->serial, reading.serial);
  EXPECT_EQ(stored->head, reading.head);
  EXPECT_EQ(stored->entries, (std::vector<ArchiveEntry>{reading.entries[0], reading.entries[1]}));
  ASSERT_EQ(stored->current.size(), reading.current.size());
  // The loop stops before the last value, because a NaN never compares equal to itself.
  for (std::size_t i = 0; i + 1 < reading.current.size(); ++i) {
    EXPECT_EQ(stored->current[i], reading.current[i]) << reading.current[i].key;
  }
  // Not every database keeps a NaN: it comes back as no number.
  EXPECT_EQ(stored->current.back().value, std::nullopt);
  // The cursor holds quotes, a backslash and a dollar sign, none of which may be altered in
  // storage.
  EXPECT_EQ(store->Cursor(kBoiler.id), reading.cursor);
}

}  // namespace
}  // namespace vudero::fleet::testing
