// SPDX-License-Identifier: Apache-2.0
// Who is in a simulated fleet, and the clock options it shares.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "sim/civil_time.h"
#include "sim/clock_source.h"
#include "sim/fleet_files.h"
#include "sim/fleet_roster.h"

namespace vudero::sim {
namespace {

// Tallies meters per state. A state no meter has gets no key at all, so a compared map must leave
// it out, and `count` is the way to test for it, as the EveryMeterMayBeUnhealthy test does for Ok.
std::map<MeterState, int> CountStates(const std::vector<FleetMeter>& meters) {
  std::map<MeterState, int> states;
  for (const FleetMeter& m : meters) ++states[m.state];
  return states;
}

TEST(FleetRoster, LargeTcpFleetIsMixedWithDistinctSerialsAndSeeds) {
  // The state counts checked at the end match the second and third arguments: 200 − 7 − 5 = 188
  // meters stay Ok.
  const auto meters = PlanFleet(200, 7, 5, 42, FleetLine::Tcp);
  ASSERT_EQ(meters.size(), 200u);
  std::map<DeviceKind, int> kinds;
  std::set<std::uint64_t> seeds;
  for (const FleetMeter& m : meters) {
    ++kinds[m.kind];
    seeds.insert(m.seed);
    // Indicators, and only indicators, carry one or two systems.
    EXPECT_EQ(m.kind == DeviceKind::Indicator, m.systems >= 1 && m.systems <= 2);
    // Indicators sit at address 65 or above, and every other kind stays below it.
    EXPECT_EQ(m.kind == DeviceKind::Indicator, m.address >= 65) << int(m.address);
    EXPECT_GE(m.address, 1);
  }
  EXPECT_EQ(seeds.size(), meters.size());
  EXPECT_GT(kinds[DeviceKind::Heat], 100);
  EXPECT_GT(kinds[DeviceKind::FlowE], 0);
  EXPECT_GT(kinds[DeviceKind::FlowP], 0);
  EXPECT_GT(kinds[DeviceKind::Indicator], 0);
  EXPECT_LE(kinds[DeviceKind::Indicator], 10);  // each holds several MB

  // Serial numbers as listed: per meter and per indicator system.
  const auto rows = FleetRows(meters, FleetLinks{std::vector<int>(meters.size(), 1), "", 9600});
  std::set<std::uint32_t> serials;
  for (const FleetRow& r : rows) serials.insert(r.serial);
  EXPECT_EQ(serials.size(), rows.size());
  EXPECT_GT(rows.size(), meters.size());

  EXPECT_EQ(CountStates(meters),
            (std::map<MeterState, int>{{MeterState::Ok, 188}, {MeterState::Silent, 7}, {MeterState::Faulty, 5}}));
}

// Seed 9 gives the same plan twice. Seed 10 must differ at every index, not just as a whole set.
TEST(FleetRoster, SameSeedSameFleetOtherSeedOtherArchivesAndSerials) {
  const auto a = PlanFleet(30, 2, 2, 9, FleetLine::Tcp);
  const auto b = PlanFleet(30, 2, 2, 9, FleetLine::Tcp);
  const auto c = PlanFleet(30, 2, 2, 10, FleetLine::Tcp);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].seed, b[i].seed);
    EXPECT_EQ(a[i].serial, b[i].serial);
    EXPECT_EQ(a[i].state, b[i].state);
    EXPECT_NE(a[i].seed, c[i].seed);
    EXPECT_NE(a[i].serial, c[i].serial);
  }
}

// On the shared line, addresses run 1, 2, 3… in plan order, and no meter has systems.
TEST(FleetRoster, SharedLineHasNoIndicatorsAndAddressesOneToN) {
  const auto meters = PlanFleet(kMaxSharedLineMeters, 1, 1, 3, FleetLine::SharedLine);
  for (std::size_t i = 0; i < meters.size(); ++i) {
    EXPECT_NE(meters[i].kind, DeviceKind::Indicator);
    EXPECT_EQ(meters[i].systems, 0);
    EXPECT_EQ(meters[i].address, i + 1);
  }
}

TEST(FleetRoster, EveryMeterMayBeUnhealthy) {
  // Three silent and one faulty among four leave none Ok. `at` would throw if either key were
  // missing.
  const auto states = CountStates(PlanFleet(4, 3, 1, 5, FleetLine::Tcp));
  EXPECT_EQ(states.count(MeterState::Ok), 0u);
  EXPECT_EQ(states.at(MeterState::Silent), 3);
  EXPECT_EQ(states.at(MeterState::Faulty), 1);
}

// Only the full form YYYY-MM-DDTHH:MM:SS of a real date is accepted. 2024-02-29 is a leap day, but
// 2026-02-29 is not. A space separator, missing seconds, hour 24, a one-digit month, a trailing Z,
// a sign or an empty string all give no value.
TEST(CivilText, ParsesOnlyWholeValidTimes) {
  EXPECT_EQ(ParseCivil("2026-03-04T05:06:07"), JoinCivil(2026, 3, 4, 5, 6, 7));
  EXPECT_EQ(ParseCivil("2024-02-29T23:59:59"), JoinCivil(2024, 2, 29, 23, 59, 59));
  for (const char* bad : {"2026-02-29T00:00:00", "2026-03-04 05:06:07", "2026-03-04T05:06", "2026-03-04T24:00:00",
                          "2026-3-04T05:06:07Z", "+026-03-04T05:06:07", "2026-03-04T05:06:07Z", ""})
    EXPECT_FALSE(ParseCivil(bad).has_value()) << bad;
}

TEST(ClockSource, StandsStillAtRateZeroAndRunsFastAtRateAbove) {
  const CivilSeconds start = JoinCivil(2026, 1, 1, 0, 0, 0);
  // Rate 0 keeps the clock at its start. Rate 3600 makes each real second worth 3600 device
  // seconds.
  const auto frozen = ClockRunningFrom(start, 0);
  const auto fast = ClockRunningFrom(start, 3600);
  EXPECT_GE(fast(), start);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // After 200 ms of real time, the frozen clock has not moved a second.
  EXPECT_EQ(frozen(), start);
  // At least 0.2 s went by: at least 720 device seconds, however loaded the machine.
  EXPECT_GE(fast() - start, 720);
}

}  // namespace
}  // namespace vudero::sim
