// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/round_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace vudero::fleet {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Every test meter uses this schedule: read hourly, wait 5 minutes after a first failure, never
// wait more than an hour. The expected numbers in the cases below follow from these three values.
MeterSettings Schedule() {
  MeterSettings s;
  s.every = 1h;
  s.backoff = 5min;
  s.backoffMax = 1h;
  return s;
}

// The expected waits fit wait = backoff · 2^(failures−1), capped at backoffMax. For example, 4
// failures give 5·2³ = 40 min, and 5 failures would give 80 min, cut to 1h. Zero or negative
// failure counts mean no wait. Counts up to INT_MAX must still give the ceiling rather than an
// overflowed value.
TEST(RoundPlan, BackOffDoublesUpToItsCeiling) {
  const struct {
    int failures;
    std::chrono::seconds wait;
  } cases[] = {
      {-1, 0s},   {0, 0s}, {1, 5min}, {2, 10min}, {3, 20min},
      {4, 40min}, {5, 1h}, {6, 1h},   {1000, 1h}, {std::numeric_limits<int>::max(), 1h},
  };
  for (const auto& c : cases) EXPECT_EQ(BackoffAfter(Schedule(), c.failures), c.wait) << c.failures;

  // A first step longer than the ceiling is cut to the ceiling: 2h becomes 1h.
  MeterSettings inverted = Schedule();
  inverted.backoff = 2h;
  EXPECT_EQ(BackoffAfter(inverted, 1), 1h);
}

// Expected due times: never attempted is 0, whatever the failure count; a success is last + every;
// a failure is last + the back-off for its count. For example, three failures give 5·2² = 20 min =
// 1200 s, and fifty are capped at 3600 s. Adding to a time near the int64 maximum must saturate,
// not wrap.
TEST(RoundPlan, DueAfterSuccessOrFailure) {
  constexpr std::int64_t kLast = 1'700'000'000;
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() - 10;
  const struct {
    const char* name;
    MeterHistory history;
    std::int64_t due;
  } cases[] = {
      {"never attempted", {std::nullopt, 0}, 0},
      {"never attempted, failures unknown", {std::nullopt, 3}, 0},
      {"succeeded", {kLast, 0}, kLast + 3600},
      {"failed once", {kLast, 1}, kLast + 300},
      {"failed thrice", {kLast, 3}, kLast + 1200},
      {"failing for long", {kLast, 50}, kLast + 3600},
      {"last attempt at the end of time", {kFar, 0}, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(DueAt(Schedule(), c.history), c.due) << c.name;

  // The back-off grows past the schedule when its ceiling allows.
  MeterSettings patient = Schedule();
  // With a 24h ceiling, six failures give 5·2⁵ = 160 min. The wait after failures is therefore not
  // capped by the hourly schedule.
  patient.backoffMax = 24h;
  EXPECT_EQ(DueAt(patient, {kLast, 6}), kLast + 160 * 60);
}

// Builds a meter on the given line and bus address with the shared schedule. Meters compare equal
// as lines when their line values match.
MeterConfig Meter(std::string id, std::variant<SerialLine, TcpPeer> line, int address) {
  MeterConfig meter;
  meter.id = std::move(id);
  meter.target.line = std::move(line);
  meter.target.netAddress = address;
  meter.settings = Schedule();
  return meter;
}

// Meters on one gateway, one serial port and one modem in between meters
// each on their own line.
FleetConfig MixedFleet() {
  // Indices used below: 0 and 2 share TCP port 4001; 1 and 4 share ttyUSB0; 5 and 6 share the
  // modem port despite different numbers; 3 and 7 are each alone.
  FleetConfig config;
  config.meters = {
      Meter("gw-1", TcpPeer{"10.0.0.7", 4001}, 1),
      Meter("rs-1", SerialLine{"/dev/ttyUSB0", 9600, ""}, 1),
      Meter("gw-2", TcpPeer{"10.0.0.7", 4001}, 2),
      Meter("alone", TcpPeer{"10.0.0.7", 4002}, 1),
      Meter("rs-2", SerialLine{"/dev/ttyUSB0", 9600, ""}, 2),
      Meter("modem-a", SerialLine{"/dev/ttyACM0", 9600, "111"}, 1),
      Meter("modem-b", SerialLine{"/dev/ttyACM0", 9600, "222"}, 1),
      Meter("other-port", SerialLine{"/dev/ttyUSB1", 9600, ""}, 1),
  };
  return config;
}

// Reduces a plan to its per-line meter index lists, so the tests can compare grouping and order
// only.
std::vector<std::vector<std::size_t>> Groups(const RoundPlan& plan) {
  std::vector<std::vector<std::size_t>> groups;
  for (const LineGroup& line : plan.lines) groups.push_back(line.meters);
  return groups;
}

TEST(RoundPlan, GroupsMetersSharingALineInFileOrder) {
  const FleetConfig config = MixedFleet();
  // Default histories mean never attempted, so every meter is due at 0 and is in the round. Groups
  // come in the order of each line's first meter (0, 1, 3, 5, 7), and members keep file order.
  // Since nothing is left out, nextDue stays empty.
  const RoundPlan plan = PlanRound(config, std::vector<MeterHistory>(config.meters.size()), 1000);
  EXPECT_THAT(Groups(plan),
              ElementsAre(ElementsAre(0, 2), ElementsAre(1, 4), ElementsAre(3), ElementsAre(5, 6), ElementsAre(7)));
  ASSERT_EQ(plan.lines.size(), 5u);
  // The expected keys are tcp:host:port for gateways and serial:path for plain ports. Serial lines
  // with a number use modem:path, and the number is not part of the key, which is why meters 5 and
  // 6 share a group.
  EXPECT_EQ(plan.lines[0].lineKey, "tcp:10.0.0.7:4001");
  EXPECT_EQ(plan.lines[1].lineKey, "serial:/dev/ttyUSB0");
  EXPECT_EQ(plan.lines[3].lineKey, "modem:/dev/ttyACM0");
  EXPECT_FALSE(plan.nextDue);
}

// Expected due times: meter 0 at kNow+3000; meter 1 exactly now, which counts as due; meter 2 at
// kNow−100+600 = kNow+500; meter 3 at kNow−600+900 = kNow+300; meter 4 at kNow−7200+2400, so
// overdue; meter 5 has no attempt; meter 6 at kNow+3600; meter 7 is absent. nextDue is the
// earliest due time among the meters left out: 300 s.
TEST(RoundPlan, LeavesOutMetersNotDueAndNamesTheNextDueMoment) {
  constexpr std::int64_t kNow = 1'700'000'000;
  FleetConfig config = MixedFleet();
  config.meters[3].settings.every = 15min;
  std::vector<MeterHistory> history(config.meters.size());
  history[0] = {kNow - 600, 0};   // read ten minutes ago: due in 50 minutes
  history[1] = {kNow - 3600, 0};  // due right now
  history[2] = {kNow - 100, 2};   // failed twice: due in 500 s
  history[3] = {kNow - 600, 0};   // a quarter-hourly meter: due in 300 s
  history[4] = {kNow - 7200, 4};  // failing, overdue
  history[6] = {kNow, 0};         // just read
  // A history shorter than the fleet makes the missing meters count as never attempted, so meter 7
  // is in the round.
  history.resize(7);              // the store knows nothing of the last one

  const RoundPlan plan = PlanRound(config, history, kNow);
  EXPECT_THAT(Groups(plan), ElementsAre(ElementsAre(1, 4), ElementsAre(5), ElementsAre(7)));
  EXPECT_EQ(plan.nextDue, kNow + 300);

  // Nothing due: the round is empty and says when to look again.
  for (auto& h : history) h = {kNow, 0};
  // Gives meter 7 a history too, so that no meter is due.
  history.resize(config.meters.size(), {kNow, 0});
  const RoundPlan idle = PlanRound(config, history, kNow);
  EXPECT_TRUE(idle.lines.empty());
  // With every meter read just now, the quarter-hourly meter 3 comes first: kNow + 900.
  EXPECT_EQ(idle.nextDue, kNow + 900);
}

// TCP meters (0, 2, 3) are planned for every poller. A sited serial line is planned only for the
// poller of that site, and its key gains "@site". The unsited port (7) is only the unsited
// poller's concern. nextDue counts only meters this poller would plan: south gets modem-b's
// kNow−60+3600, while north and west have nothing pending.
TEST(RoundPlan, APollerPlansTheTcpMetersAndTheLinesOfItsOwnSite) {
  constexpr std::int64_t kNow = 1'700'000'000;
  FleetConfig config = MixedFleet();
  config.meters[1].site = "north";  // rs-1
  config.meters[4].site = "north";  // rs-2
  config.meters[5].site = "south";  // modem-a
  config.meters[6].site = "south";  // modem-b
  std::vector<MeterHistory> history(config.meters.size());
  history[7] = {kNow - 600, 0};  // other-port, the one line without a site: due in 50 minutes
  history[6] = {kNow - 60, 0};   // modem-b: due in 59 minutes
  const struct {
    const char* site;
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::string> lineKeys;
    std::optional<std::int64_t> nextDue;
  } cases[] = {
      {"", {{0, 2}, {3}}, {"tcp:10.0.0.7:4001", "tcp:10.0.0.7:4002"}, kNow + 3000},
      {"north",
       {{0, 2}, {1, 4}, {3}},
       {"tcp:10.0.0.7:4001", "serial:/dev/ttyUSB0@north", "tcp:10.0.0.7:4002"},
       std::nullopt},
      {"south",
       {{0, 2}, {3}, {5}},
       {"tcp:10.0.0.7:4001", "tcp:10.0.0.7:4002", "modem:/dev/ttyACM0@south"},
       kNow + 3540},
      {"west", {{0, 2}, {3}}, {"tcp:10.0.0.7:4001", "tcp:10.0.0.7:4002"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const RoundPlan plan = PlanRound(config, history, kNow, c.site);
    EXPECT_EQ(Groups(plan), c.groups) << c.site;
    std::vector<std::string> keys;
    for (const LineGroup& line : plan.lines) keys.push_back(line.lineKey);
    EXPECT_EQ(keys, c.lineKeys) << c.site;
    EXPECT_EQ(plan.nextDue, c.nextDue) << c.site;
  }
}

}  // namespace
}  // namespace vudero::fleet
