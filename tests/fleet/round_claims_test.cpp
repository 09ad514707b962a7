// SPDX-License-Identifier: Apache-2.0
// A round reads only the meters it claims: a meter another poller holds or
// read since the plan is left and counted, and a poller whose due meters
// others hold waits before planning again instead of asking at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "fleet/fleet_poller.h"

namespace vudero::fleet {
namespace {

// A store whose claims answer from a table; every meter it is asked for is
// due. No meter is ever claimed, so no link is opened.
class RefusingStore : public FleetStore {
 public:
  std::map<std::string, ClaimResult> answers;
  std::vector<LeaseRequest> claims;
  std::atomic<int> plans{0};

  int SchemaVersion() override { return 0; }
  void SyncMeters(const std::vector<MeterDefinition>&) override {}
  std::string Cursor(const std::string&) override { return {}; }
  void StorePoll(const PollRecord&, const MeterReading*) override { ADD_FAILURE() << "nothing was read"; }
  std::vector<MeterStatus> Status() override { return {}; }
  std::map<std::string, PollHistory> Histories() override {
    ++plans;
    return {};
  }
  ClaimResult ClaimMeter(const std::string& meterId, const LeaseRequest& lease,
                         const std::function<bool(const PollHistory&)>& stillDue) override {
    std::lock_guard lock(mutex_);
    claims.push_back(lease);
    // Read just now by another poller: not due any more.
    EXPECT_FALSE(stillDue(PollHistory{lease.now, 0}));
    EXPECT_TRUE(stillDue(PollHistory{}));
    return answers.at(meterId);
  }
  void ReleaseMeter(const std::string&, const std::string&) override {}
  void ImportConfig(const StoredConfig&, const std::vector<MeterDefinition>&) override {}
  std::optional<StoredConfig> LoadConfig() override { return std::nullopt; }
  std::optional<StoredMeter> LoadMeter(const std::string&) override { return std::nullopt; }

 private:
  std::mutex mutex_;
};

FleetConfig Fleet(int meters) {
  FleetConfig config;
  for (int i = 0; i < meters; ++i) {
    MeterConfig meter;
    meter.id = "m" + std::to_string(i);
    meter.target.line = TcpPeer{"127.0.0.1", 1 + i};
    meter.target.netAddress = 1;
    config.meters.push_back(meter);
  }
  return config;
}

TEST(RoundClaims, MetersNotClaimedAreLeftAndCountedByWhy) {
  RefusingStore store;
  store.answers = {{"m0", ClaimResult::Leased},
                   {"m1", ClaimResult::NotDue},
                   {"m2", ClaimResult::OtherSite},
                   {"m3", ClaimResult::Leased}};
  PollerOptions options;
  options.poller = "box-1:7";
  options.site = "north";
  options.lease = std::chrono::seconds(90);
  const std::atomic<bool> stop{false};
  const RoundSummary round = RunRound(Fleet(4), store, options, stop);
  EXPECT_EQ(round.due, 4);
  EXPECT_EQ(round.ok + round.failed + round.stopped, 0);
  EXPECT_EQ(round.leftToOthers, 3);
  EXPECT_EQ(round.noLongerDue, 1);
  ASSERT_EQ(store.claims.size(), 4u);
  for (const LeaseRequest& claim : store.claims) {
    EXPECT_EQ(claim.poller, "box-1:7");
    EXPECT_EQ(claim.site, "north");
    EXPECT_EQ(claim.seconds, 90);
    EXPECT_GT(claim.now, 0);
  }
}

TEST(RoundClaims, APollerWhoseDueMetersOthersHoldWaitsBeforePlanningAgain) {
  RefusingStore store;
  store.answers = {{"m0", ClaimResult::Leased}, {"m1", ClaimResult::Leased}};
  PollerOptions options;
  options.poller = "waiting";
  options.retryPause = std::chrono::hours(1);
  std::atomic<bool> stop{false};
  std::thread poller([&] { RunPoller(Fleet(2), store, options, stop); });
  // The round's plan and the look after it ...
  for (int waited = 0; store.plans.load() < 2 && waited < 600; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // ... then the pause: a poller that planned again at once would have
  // planned many more rounds by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop = true;
  poller.join();
  EXPECT_EQ(store.plans.load(), 2);
  EXPECT_EQ(store.claims.size(), 2u);
}

}  // namespace
}  // namespace vudero::fleet
