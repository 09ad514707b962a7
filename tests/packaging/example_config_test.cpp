// SPDX-License-Identifier: Apache-2.0
// The example configuration the package ships is one the poller accepts,
// and shows each kind of link and a site.
#include "fleet_plan/fleet_config.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vudero::fleet {
namespace {

TEST(ExampleFleetConfig, LoadsWithEveryKindOfLink) {
  const auto loaded = LoadFleetConfig(VUDERO_EXAMPLE_FLEET_CONFIG);
  ASSERT_TRUE(std::holds_alternative<FleetConfig>(loaded)) << std::get<ConfigError>(loaded).Text();
  const FleetConfig& config = std::get<FleetConfig>(loaded);

  std::set<std::string> kinds;
  bool indicatorSystem = false;
  bool site = false;
  for (const MeterConfig& meter : config.meters) {
    const std::string key = LineKey(meter.target);
    kinds.insert(key.substr(0, key.find(':')));
    indicatorSystem = indicatorSystem || meter.system != 0;
    site = site || !meter.site.empty();
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"modem", "serial", "tcp"}));
  EXPECT_TRUE(indicatorSystem);
  EXPECT_TRUE(site);
}

}  // namespace
}  // namespace vudero::fleet
