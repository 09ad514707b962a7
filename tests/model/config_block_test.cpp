// SPDX-License-Identifier: Apache-2.0
#include "model/config_block.h"

#include <gtest/gtest.h>

#include "device_memory_fixture.h"
#include "model/config_controls.h"
#include "model/config_tables.h"

namespace vudero {
namespace {

using Memory = testing::DeviceMemory<kConfigSize>;

// The Memory setters take device addresses and chain. Image() turns them into the image that
// DecodeConfig reads.
TEST(ConfigBlock, DecodesFieldsAtTheirDeviceAddresses) {
  Memory m;
  m.U8(508, 0x46).U8(509, 0x24).U8(510, 0x3F).U8(511, 0x01);
  // Negative values go in through unsigned casts, so 0xFFFD must decode back to a signed du2Size
  // of -3.
  m.F(512, 12.5f).F(540, 0.3f).U16(552, 40).U16(554, static_cast<std::uint16_t>(-3));
  m.U16(556, 0x8004).U16(578, 1234).F(598, 160.0f).F(610, 1.5f).U16(614, 1000).U16(616, 500);
  m.F(622, 10.0f).U8(626, 2).U8(627, 1).U16(628, 250).U32(630, 4000000000u).U16(634, 3);
  // Address 654 holds 30, which DTMinValue reads in tenths as 3.0. Address 660 holds 25, which
  // CutoffThresholdValue reads as 0.025.
  m.U16(636, 320).U8(638, 17).U16(654, 30).U16(656, 601).U16(658, 0x2FF).U16(660, 25);
  // Bytes 750 and 751 hold 16 and 25, read back as 1.6 for P2 and 2.5 for P1.
  m.U8(662, 16).U8(667, 0).U16(748, 0x1404).U8(750, 16).U8(751, 25);
  m.U16(762, 0x0FFF).U16(764, 0x0801).U8(767, 0x06).F(842, 70.0f);
  // The calibration arrays step four bytes per index below 752 and 720: 752 - 16 is
  // calReference[4], and 720 - 44 is calMeasured[11].
  m.U16(740, static_cast<std::uint16_t>(-12)).F(742, 0.5f).F(752 - 16, 2.0f).F(720 - 44, 4.0f);
  m.U32(808, static_cast<std::uint32_t>(-300)).F(1118, -1.25f);

  const ConfigBlock c = DecodeConfig(m.Image());
  EXPECT_EQ(c.energyCoefM1, 0x46);
  EXPECT_EQ(c.energyCoefM2, 0x24);
  EXPECT_EQ(c.energyCoefM1Low, 0x3F);
  EXPECT_EQ(c.energyCoefM2Low, 0x01);
  EXPECT_EQ(c.g1Set, 12.5f);
  EXPECT_EQ(c.p3Set, 0.3f);
  EXPECT_EQ(c.du1Size, 40);
  EXPECT_EQ(c.du2Size, -3);
  EXPECT_EQ(c.schemeCode, 0x8004);
  EXPECT_EQ(c.softwareNumber, 1234);
  EXPECT_EQ(c.g1MaxFlow, 160.0f);
  EXPECT_EQ(c.g2uMin, 1.5f);
  EXPECT_EQ(c.f1Max, 1000);
  EXPECT_EQ(c.f2Max, 500);
  EXPECT_EQ(c.ki2, 10.0f);
  EXPECT_EQ(c.g1Mode, 2);
  EXPECT_EQ(c.g2Mode, 1);
  EXPECT_EQ(c.testF1Out, 250);
  EXPECT_EQ(c.serialNumber, 4000000000u);
  EXPECT_EQ(c.baudIndex, 3);
  EXPECT_EQ(c.versionCode, 320);
  EXPECT_EQ(c.networkAddress, 17);
  EXPECT_DOUBLE_EQ(DTMinValue(c), 3.0);
  EXPECT_EQ(c.verificationTime, 601);
  EXPECT_EQ(c.channelMask, 0x2FF);
  EXPECT_DOUBLE_EQ(CutoffThresholdValue(c), 0.025);
  EXPECT_EQ(c.sampleT3, 16);
  EXPECT_EQ(c.sampleG1, 0);
  EXPECT_EQ(c.pressureRange, 0x1404);
  EXPECT_DOUBLE_EQ(P2MaxValue(c), 1.6);
  EXPECT_DOUBLE_EQ(P1MaxValue(c), 2.5);
  EXPECT_EQ(c.stopMask, 0x0FFF);
  EXPECT_EQ(c.registrationMask, 0x0801);
  EXPECT_EQ(c.sensorType, 0x06);
  EXPECT_EQ(c.contractT2, 70.0f);
  EXPECT_EQ(c.calZero, -12);
  EXPECT_EQ(c.calFactor, 0.5f);
  EXPECT_EQ(c.calReference[4], 2.0f);
  EXPECT_EQ(c.calMeasured[11], 4.0f);
  EXPECT_EQ(c.calOffset1, -300);
  EXPECT_EQ(c.debugValue, -1.25f);
}

// The high byte gives the upper bound and the low byte the lower one. For 0x1404, 0x14 is 20 and 4
// is the low end, giving "4-20".
TEST(ConfigBlock, PressureRangeTexts) {
  const struct {
    std::uint16_t range;
    const char* text;
  } cases[] = {{0x1404, "4-20"}, {0x1400, "0-20"}, {0x0500, "0-5"}, {0x0000, "0-0"}};
  for (const auto& c : cases) EXPECT_EQ(PressureRangeText(c.range), c.text) << c.range;
}

// Coefficient k is the two-bit field at bits 2k..2k+1. 0x24 (0b100100) reads 0, 1, 2 and 0x46
// reads 2, 1, 0, with bit 6 ignored. A field of 3, as in 0x3F, reads as -1.
TEST(ConfigBlock, EnergyCoefficients) {
  const struct {
    std::uint8_t byte;
    int h1, h2, h3;
  } cases[] = {{0x3F, -1, -1, -1}, {0x24, 0, 1, 2}, {0x46, 2, 1, 0}, {0x00, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CoefficientOf(c.byte, 0), c.h1) << int(c.byte);
    EXPECT_EQ(CoefficientOf(c.byte, 1), c.h2) << int(c.byte);
    EXPECT_EQ(CoefficientOf(c.byte, 2), c.h3) << int(c.byte);
    // Storing the shown values gives back the coefficient bits.
    const int stored = SetCoefficient(c.h1, 0) | SetCoefficient(c.h2, 1) | SetCoefficient(c.h3, 2);
    // Only the low six bits round-trip, so 0x46 compares as 0x06, and -1 stores back as the field
    // value 3.
    EXPECT_EQ(stored, c.byte & 0x3F) << int(c.byte);
  }
}

// The ratio is reference over measured, so 3.0 / 1.5 = 2.0. Index 6 has a zero measured value and
// yields 0.
TEST(ConfigBlock, CalibrationRatioIsZeroForAZeroDivisor) {
  ConfigBlock c;
  c.calReference[5] = 3.0f;
  c.calMeasured[5] = 1.5f;
  c.calReference[6] = 3.0f;
  EXPECT_DOUBLE_EQ(CalibrationRatio(c, 5), 2.0);
  EXPECT_DOUBLE_EQ(CalibrationRatio(c, 6), 0.0);
  EXPECT_DOUBLE_EQ(CalibrationRatio(c, 12), 0.0);
}

TEST(ConfigBlock, DuTableGivesMaximumFlows) {
  EXPECT_EQ(MaxFlowForDuItem(1, 3), 60.0);          // Du1 "50"
  EXPECT_EQ(MaxFlowForDuItem(2, 7), 1200.0);        // Du2 "300"
  EXPECT_EQ(MaxFlowForDuItem(1, 7), std::nullopt);  // "300" is no Du1 item
  EXPECT_EQ(MaxFlowForDuItem(2, -1), std::nullopt);
}

TEST(ConfigControls, ShowTheImageAsTheControlsDo) {
  Memory m;
  m.U16(552, 40).U16(554, 300).U16(556, 0x8004).U16(656, 1).U16(748, 0x0500);
  // stopMask 0x0005 sets bits 0 and 2, so CheckErr1 and CheckErr3 end up checked and CheckErr2
  // does not.
  m.U8(627, 7).U16(634, 4).U8(767, 0x06).U8(508, 0x46).U16(762, 0x0005).U16(658, 0x0240);
  m.F(598, 160.0f).U16(654, 23).U16(660, 25).U8(751, 16).U32(630, 123456).F(540, 0.1f);
  m.U8(151 - 17, 0x1F);  // ADC register 17: grid row 3, column 3
  const ControlValues v = ConfigControls(m.Image());

  EXPECT_EQ(v.at(ctl::Du1).text, "40");  // no item, the number still shows
  EXPECT_EQ(v.at(ctl::Du1).itemIndex, -1);
  EXPECT_EQ(v.at(ctl::Du2).itemIndex, 7);
  EXPECT_EQ(v.at(ctl::Shema).itemIndex, -1);  // bit 15 set: no list index
  EXPECT_EQ(v.at(ctl::Poverka).text, "0");
  EXPECT_EQ(v.at(ctl::p_cfg).text, "0-5");
  EXPECT_EQ(v.at(ctl::p_cfg).itemIndex, 2);
  EXPECT_EQ(v.at(ctl::ModeG2).itemIndex, -1);
  EXPECT_EQ(v.at(ctl::CB_Baud).text, "115200");
  EXPECT_EQ(v.at(ctl::TemperatureK0).itemIndex, 2);
  EXPECT_EQ(v.at(ctl::TemperatureK0).text, "1.391 500 Oм");
  // Byte 508 is 0x46, whose first two coefficient fields read 2 and 1.
  EXPECT_EQ(v.at(ctl::Qcfg1_1).text, "2");
  EXPECT_EQ(v.at(ctl::Qcfg1_2).text, "1");
  EXPECT_TRUE(v.at(ctl::SetG1obr).checked);
  EXPECT_TRUE(v.at(ctl::CheckErr1).checked);
  EXPECT_FALSE(v.at(ctl::CheckErr2).checked);
  EXPECT_TRUE(v.at(ctl::CheckErr3).checked);
  EXPECT_TRUE(v.at(ctl::CheckBoxG1).checked);
  EXPECT_TRUE(v.at(ctl::CheckBoxQ).checked);
  EXPECT_FALSE(v.at(ctl::CheckBoxT1).checked);
  EXPECT_EQ(v.at(ctl::RxSpinG1_max).text, "160");
  EXPECT_EQ(v.at(ctl::RxSpinEditG1max).text, "160");
  // Address 654 holds 23 tenths, shown as "2.3".
  EXPECT_EQ(v.at(ctl::dTmin).text, "2.3");
  EXPECT_EQ(v.at(ctl::RxSpinthreshold).text, "0.025");
  // Byte 751 holds 16 here, shown as 1.6.
  EXPECT_EQ(v.at(ctl::RxSpinPmax0).text, "1.6");
  EXPECT_EQ(v.at(ctl::SerialN).text, "123456");
  EXPECT_EQ(v.at(ctl::P3_set).text, "0.1");
  EXPECT_EQ(v.FindCell(ctl::StringGridAD, 3, 3)->text, "1F");
}

}  // namespace
}  // namespace vudero
