// SPDX-License-Identifier: Apache-2.0
// The decoders and the simulator read one memory map independently: a
// decode of the block the simulator wrote must give back what it put there.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/config_block.h"
#include "model/config_tables.h"
#include "model/current_values.h"
#include "model/image_loading.h"
#include "sim/installation.h"
#include "sim/meter_model.h"

namespace vudero {
namespace {

struct SimCase {
  sim::DeviceKind kind;
  int scheme;
  std::uint64_t seed;
  // kindCode is what KindCodeOf must give for the version code the simulator writes for that kind.
  int kindCode;
};

class SimulatorAgreement : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimulatorAgreement, DecodeGivesBackWhatTheSimulatorWrote) {
  const SimCase& param = GetParam();
  const sim::Installation plant = sim::MakeInstallation(param.kind, param.scheme, param.seed);
  const sim::CivilSeconds now = sim::JoinCivil(2024, 3, 9, 14, 27, 45);
  std::vector<std::uint8_t> archive(sim::kHeatArchiveBytes, 0xFF);
  // The network address 7 given to the meter model is what the decoded networkAddress must show.
  sim::MeterModel meter(plant, 7, now, archive.data(), sim::kHeatArchiveLayout);

  // As a current read leaves it: the block reversed into the image.
  ConfigImageBytes image{};
  // Only the first kConfigSize bytes of the simulator's block form the config image.
  std::reverse_copy(meter.Block().begin(), meter.Block().begin() + kConfigSize, image.begin());

  const ConfigBlock c = DecodeConfig(image);
  EXPECT_EQ(c.schemeCode, plant.scheme);
  EXPECT_EQ(c.du1Size, plant.du1);
  EXPECT_EQ(c.du2Size, plant.du2);
  EXPECT_EQ(c.g1MaxFlow, plant.g1Max);
  EXPECT_EQ(c.g2MaxFlow, plant.g2Max);
  EXPECT_EQ(c.serialNumber, plant.serialNumber);
  EXPECT_EQ(c.channelMask, plant.channelMask);
  EXPECT_EQ(c.networkAddress, 7);
  EXPECT_EQ(KindCodeOf(c.versionCode), param.kindCode);
  // The simulator's fixed settings decode as 9600 baud, the first sensor type, a "4-20" range with
  // P1max 1.6, and the set points below.
  EXPECT_EQ(ItemText(kBaudRates, c.baudIndex), "9600");
  EXPECT_EQ(ItemText(kSensorTypes, c.sensorType & 3), "1.385 100 Oм");
  EXPECT_EQ(PressureRangeText(c.pressureRange), "4-20");
  EXPECT_DOUBLE_EQ(P1MaxValue(c), 1.6);
  EXPECT_EQ(c.p1Set, 0.6f);
  EXPECT_EQ(c.t2Set, 70.0f);
  EXPECT_EQ(c.p3Set, 0.1f);
  EXPECT_EQ(c.contractT1, 95.0f);
  EXPECT_EQ(c.verificationTime, 1);
  // The sample byte is 16 for G1 and 8 for P2 only where the plant has that channel; otherwise it
  // is 0.
  EXPECT_EQ(c.sampleG1, plant.Has(sim::channel::G1) ? 16 : 0);
  EXPECT_EQ(c.sampleP2, plant.Has(sim::channel::P2) ? 8 : 0);

  const CurrentValues v = DecodeCurrentValues(image);
  // now / kHour is the hour index whose conditions the meter's current values come from.
  const sim::HourConditions hour = sim::ConditionsAt(plant, now / sim::kHour);
  EXPECT_EQ(v.tempT1, static_cast<float>(hour.t1));
  EXPECT_EQ(v.tempT2, static_cast<float>(hour.t2));
  EXPECT_EQ(v.tempT3, static_cast<float>(hour.t3));
  EXPECT_EQ(v.pressP1, static_cast<float>(hour.p1));
  EXPECT_EQ(v.pressP2, static_cast<float>(hour.p2));
  EXPECT_EQ(v.densityD2, static_cast<float>(hour.d2));
  EXPECT_EQ(v.enthalpyH1, static_cast<float>(hour.h1));
  EXPECT_EQ(v.faultWord, hour.faults);
  // Record counts 0, 1 and 2 of the meter correspond to the hour, day and month counts.
  EXPECT_EQ(v.hourCount, meter.RecordCount(0));
  EXPECT_EQ(v.dayCount, meter.RecordCount(1));
  EXPECT_EQ(v.monthCount, meter.RecordCount(2));
  EXPECT_TRUE(HasDeviceData(v.clock));
  EXPECT_EQ(ClockCaption(v.clock), "14:27:45 09/03/2024");
  EXPECT_EQ(v.clock.weekday, 6);  // a Saturday
  EXPECT_GE(v.timeOn, v.timeRun);
  EXPECT_GE(v.totalQ, 0.0);
}

// Both heat schemes give kind 0. FlowE and FlowP, both with scheme 6, give 1 and 2.
INSTANTIATE_TEST_SUITE_P(Kinds, SimulatorAgreement,
                         ::testing::Values(SimCase{sim::DeviceKind::Heat, 5, 11, 0},
                                           SimCase{sim::DeviceKind::Heat, 1, 12, 0},
                                           SimCase{sim::DeviceKind::FlowE, 6, 13, 1},
                                           SimCase{sim::DeviceKind::FlowP, 6, 14, 2}));

}  // namespace
}  // namespace vudero
