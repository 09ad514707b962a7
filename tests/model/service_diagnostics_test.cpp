// SPDX-License-Identifier: Apache-2.0
#include "model/service_diagnostics.h"

#include <gtest/gtest.h>

#include "device_memory_fixture.h"

namespace vudero {
namespace {

using Memory = testing::DeviceMemory<kConfigSize>;

TEST(ServiceDiagnostics, DecodesCountersReadingsAndInputs) {
  Memory m;
  // The capture counters are read from 826 down to 820, so counter 0 sits at the highest address.
  m.U16(826, 1000).U16(824, 1010).U16(822, 990).U16(820, 0);
  m.U8(760, 0xA5).U32(290, 7).U32(270, 9);
  m.U32(214, static_cast<std::uint32_t>(-5)).U32(194, 123);
  // The two older ADC counters sit at 156 and 155 as single bytes.
  m.U8(156, 3).U8(155, 4);
  // Measured values from A 96 up: R3, P2 current, P1 current, R2, R1.
  m.F(96, 103.0f).F(100, 12.0f).F(104, 11.0f).F(108, 102.0f).F(112, 101.0f);
  // Raw readings: R1 at 88 down to R3 at 72.
  m.F(88, 1.0f).F(84, 2.0f).F(80, 3.0f).F(76, 4.0f).F(72, 5.0f);
  // ADC register r sits at device address 151 - r, so register 0 is at 151.
  for (std::size_t r = 0; r < 32; ++r) m.U8(151 - r, static_cast<std::uint8_t>(0x10 + r));

  const ServiceDiagnostics d = DecodeServiceDiagnostics(m.Image());
  EXPECT_EQ(d.captureCounters, (std::array<std::uint16_t, 4>{1000, 1010, 990, 0}));
  EXPECT_EQ(d.i2cError, 0xA5);
  EXPECT_EQ(d.adDeviations[0], 7u);
  EXPECT_EQ(d.adDeviations[3], 9u);
  // The last ADC reading at 214 was written as an unsigned word of -5 and must decode signed.
  EXPECT_EQ(d.adcLast[0], -5);
  EXPECT_EQ(d.adcLast[5], 123);
  EXPECT_EQ(d.adcCounterOld1, 3);
  EXPECT_EQ(d.adcCounterOld2, 4);
  EXPECT_EQ(d.calInputMeasured[CalR1], 101.0f);
  EXPECT_EQ(d.calInputMeasured[CalR2], 102.0f);
  EXPECT_EQ(d.calInputMeasured[CalP1Current], 11.0f);
  EXPECT_EQ(d.calInputMeasured[CalP2Current], 12.0f);
  EXPECT_EQ(d.calInputMeasured[CalR3], 103.0f);
  EXPECT_EQ(d.calInputRaw, (std::array<float, 5>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
  EXPECT_EQ(d.adcRegisters[0], 0x10);
  EXPECT_EQ(d.adcRegisters[31], 0x2F);
}

// aboveSmallest subtracts the smallest counter from each: 700, 650, 800, 900 gives 50, 0, 150,
// 250. A zero counter makes the smallest 0, which leaves the others unchanged.
TEST(ServiceDiagnostics, CaptureDifferences) {
  const struct {
    std::array<std::uint16_t, 4> c;
    std::array<int, 4> above;
    int p16, p18, p22;
  } cases[] = {
      {{1000, 1010, 990, 0}, {1000, 1010, 990, 0}, 10, -10, 0},
      {{500, 520, 0, 530}, {500, 520, 0, 530}, 20, 0, 30},
      {{700, 650, 800, 900}, {50, 0, 150, 250}, -50, 100, 200},
  };
  for (const auto& c : cases) {
    // afterFirst is each counter minus counter 0, except that a zero counter gives 0. For 1000,
    // 1010, 990, 0 that is 0, 10, -10, 0.
    const CaptureDifferences d = CaptureDifferencesOf(c.c);
    EXPECT_EQ(d.aboveSmallest, c.above);
    EXPECT_EQ(d.afterFirst[0], 0);  // Panel8
    EXPECT_EQ(d.afterFirst[1], c.p16);
    EXPECT_EQ(d.afterFirst[2], c.p18);
    EXPECT_EQ(d.afterFirst[3], c.p22);
  }
}

TEST(ServiceDiagnostics, AdcRegisterTextsAndSwitches) {
  std::array<std::uint8_t, 32> regs{};
  // r * 9 gives each register its own value. Group 7 holds registers 28..31, whose products wrap
  // past 255 to FC, 05, 0E and 17.
  for (std::size_t r = 0; r < 32; ++r) regs[r] = static_cast<std::uint8_t>(r * 9);
  regs[18] = 0x1D;  // unipolar, gain 5
  regs[19] = 0xF3;  // channel 3
  EXPECT_EQ(AdcRegisterGroupText(regs, 0), "00 09 12 1B");
  EXPECT_EQ(AdcRegisterGroupText(regs, 7), "FC 05 0E 17");
  EXPECT_EQ(AdcGain(regs), 5);
  EXPECT_EQ(AdcChannel(regs), 3);
  EXPECT_TRUE(AdcUniPolar(regs));
  // 0x1D and 0x0D differ only in bit 4, so that bit alone decides unipolar.
  regs[18] = 0x0D;
  EXPECT_FALSE(AdcUniPolar(regs));

  // Column 1 shows registers 0..15 in decimal on rows 1..16, and column 2 shows the same in hex
  // (row 16: 135 = 0x87). In column 3, rows 2..5 hold registers 16..19 in hex, row 15 holds the
  // second argument 0x7E, and row 1 has no cell.
  const ControlValues grid = AdcGridCells(regs, 0x7E);
  const struct {
    int col, row;
    const char* text;
  } cells[] = {
      {0, 1, "stat"}, {0, 2, "mode HI"}, {0, 10, "IO"}, {1, 1, "0"},  {2, 1, "00"}, {1, 16, "135"},
      {2, 16, "87"},  {3, 2, "90"},      {3, 3, "99"},  {3, 4, "0D"}, {3, 5, "F3"}, {3, 15, "7E"},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(grid.FindCell(ctl::StringGridAD, c.col, c.row)->text, c.text) << c.col << "," << c.row;
  }
  EXPECT_EQ(grid.FindCell(ctl::StringGridAD, 3, 1), nullptr);
}

}  // namespace
}  // namespace vudero
