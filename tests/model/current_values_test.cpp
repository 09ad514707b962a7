// SPDX-License-Identifier: Apache-2.0
#include "model/current_values.h"

#include <gtest/gtest.h>

#include "device_memory_fixture.h"
#include "model/energy_units.h"
#include "model/number_format.h"

namespace vudero {
namespace {

using Memory = testing::DeviceMemory<kConfigSize>;

// Each total is a 32-bit whole part followed four bytes later by a float fraction, and the two are
// summed: 1000 + 0.5 and 77 + 0.125.
TEST(CurrentValues, DecodesMeasuredValuesTotalsCountersAndClock) {
  Memory m;
  m.F(0, 12.5f).F(4, 2.25f).F(8, 12.0f).F(12, 2.0f).F(16, 90.5f).F(20, 60.25f).F(24, 5.0f);
  m.F(28, 0.6f).F(32, 0.4f).F(36, 1.5f).F(48, 40.0f).F(64, 0.98f).F(68, 21.0f);
  m.U32(394, 1000).F(398, 0.5f);                             // TotalQ
  // The whole part is signed, so 0xFFFFFFFE is -2, and -2 + 0.25 gives -1.75.
  m.U32(362, static_cast<std::uint32_t>(-2)).F(366, 0.25f);  // TotalV1, signed whole part
  m.U32(386, 77).F(390, 0.125f);                             // TotalM2
  m.U32(478, 5400).U32(494, 36).U32(470, 2040).U32(466, 85).U32(462, 3);
  m.U8(567, 0x24).U8(568, 0x12).U8(569, 0x31).U8(570, 0x02);
  m.U8(571, 0x23).U8(572, 0x59).U8(573, 0x07);
  m.U32(298, 0x0001D001);

  const CurrentValues v = DecodeCurrentValues(m.Image());
  EXPECT_EQ(v.flowG1Vol, 12.5f);
  EXPECT_EQ(v.flowG2Vol, 2.25f);
  EXPECT_EQ(v.flowG1Mass, 12.0f);
  EXPECT_EQ(v.flowG2Mass, 2.0f);
  EXPECT_EQ(v.tempT1, 90.5f);
  EXPECT_EQ(v.tempT2, 60.25f);
  EXPECT_EQ(v.tempT3, 5.0f);
  EXPECT_EQ(v.pressP1, 0.6f);
  EXPECT_EQ(v.pressP2, 0.4f);
  EXPECT_EQ(v.powerW, 1.5f);
  EXPECT_EQ(v.freqF2, 40.0f);
  EXPECT_EQ(v.densityD2, 0.98f);
  EXPECT_EQ(v.graphT21, 21.0f);
  EXPECT_DOUBLE_EQ(v.totalQ, 1000.5);
  EXPECT_DOUBLE_EQ(v.totalV1, -1.75);
  EXPECT_DOUBLE_EQ(v.totalM2, 77.125);
  EXPECT_EQ(v.timeOn, 5400u);
  EXPECT_EQ(v.timeErr, 36u);
  EXPECT_EQ(v.hourCount, 2040u);
  EXPECT_EQ(v.dayCount, 85u);
  EXPECT_EQ(v.monthCount, 3u);
  EXPECT_EQ(v.faultWord, 0x0001D001u);
  // The clock bytes are BCD: 567 year 0x24, 568 month, 569 day, 570 weekday, and 571..573 hour,
  // minute and second, which makes "23:59:07 31/12/2024".
  EXPECT_EQ(ClockCaption(v.clock), "23:59:07 31/12/2024");
  EXPECT_EQ(ClockTimeText(v.clock), "23:59:07");
  EXPECT_EQ(v.clock.weekday, 2);
  EXPECT_TRUE(HasDeviceData(v.clock));
}

TEST(CurrentValues, TotalQInTheThreeUnits) {
  const double q = 1000.5;
  // The expected values are 1000.5 / 1.163 = 860.275150 Gcal and 1000.5 × 3.6 = 3601.8 GJ.
  // ShowRounded drops trailing zeros, while ShowFixed keeps six places.
  EXPECT_EQ(ShowRounded(ConvertEnergy(q, EnergyUnit::MWh), 6), "1000.5");
  EXPECT_EQ(ShowFixed(ConvertEnergy(q, EnergyUnit::Gcal), 15, 6), "860.275150");
  EXPECT_EQ(ShowRounded(ConvertEnergy(q, EnergyUnit::GJ), 6), "3601.8");
  EXPECT_EQ(EnergyUnitName(EnergyUnit::MWh), "МВт*час");
  // EnergyUnitName also accepts the unit's plain index, 1 and 2 here.
  EXPECT_EQ(EnergyUnitName(1), "Гкал");
  EXPECT_EQ(EnergyUnitName(2), "ГДж");
}

TEST(CurrentValues, CounterHours) {
  // Counters hold seconds: 5400 / 3600 = 1.5 hours, and 4000000000 / 3600 rounds to 1111111.11.
  EXPECT_DOUBLE_EQ(CounterHours(5400), 1.5);
  EXPECT_EQ(ShowRounded(CounterHours(5400), 2), "1.5");
  EXPECT_EQ(ShowRounded(CounterHours(4000000000u), 2), "1111111.11");
}

// Data counts as present only when both day and month are nonzero.
TEST(CurrentValues, DeviceDataNeedsDayAndMonth) {
  const struct {
    std::uint8_t day, month;
    bool data;
  } cases[] = {{0x00, 0x05, false}, {0x05, 0x00, false}, {0x00, 0x00, false}, {0x01, 0x01, true}};
  for (const auto& c : cases) {
    DeviceClock clock;
    clock.day = c.day;
    clock.month = c.month;
    EXPECT_EQ(HasDeviceData(clock), c.data) << int(c.day) << "/" << int(c.month);
  }
}

// Bits 0..11 each add a fault text, and the link flag adds one more. Bits 12, 14 and 15 of 0xD001
// add further texts, while 0x10000 and 0x2000 add none. The hex text has at least four digits, and
// the group is hidden only for a zero word with the link flag false.
TEST(CurrentValues, FaultTexts) {
  const struct {
    std::uint32_t word;
    bool link;
    const char* text;
    const char* hex;
    bool visible;
  } cases[] = {
      {0x0000D001, false, "Нет возбуждения, Останов по TimeOut Останов по ошибке G2T2 Режим конфигурирования ", "D001",
       true},
      {0x00010000, false, "", "10000", true},
      {0x00000041, false, "Нет возбуждения, dT, ", "0041", true},
      {0x00000000, true, "RS485 ", "0000", true},
      {0x00000FFF, true, "Нет возбуждения, Нет воды, G1min, G1max, G2min, G2max, dT, T3, T1, T2, P1, P2, RS485 ",
       "0FFF", true},
      {0x00002000, false, "", "2000", true},
      {0x00000000, false, "", "0000", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultText(c.word, c.link), c.text) << std::hex << c.word;
    EXPECT_EQ(FaultHexText(c.word), c.hex) << std::hex << c.word;
    EXPECT_EQ(FaultGroupVisible(c.word, c.link), c.visible) << std::hex << c.word;
  }
}

// BCD 12:00:30 is 12 × 3600 + 30 = 43230 seconds of the day.
TEST(CurrentValues, ClockDifferenceToThePc) {
  DeviceClock clock;
  clock.hour = 0x12;
  clock.minute = 0x00;
  clock.second = 0x30;
  const int device = 12 * 3600 + 30;
  EXPECT_EQ(SecondsOfDay(clock), device);
  const struct {
    int pc;
    const char* text;
  } cases[] = {
      {device + 65, "-00:01:05"},  // PC ahead: the device clock is behind
      {device, "-00:00:00"},       // equal counts as behind
      {device - 3600 * 2 - 1, "02:00:01"},
  };
  // The text is device time minus PC time. A PC 65 s ahead gives "-00:01:05", a PC 7201 s behind
  // gives "02:00:01", and zero carries the minus sign.
  for (const auto& c : cases) EXPECT_EQ(ClockDifferenceText(c.pc, clock), c.text) << c.pc;
}

// Each field must be valid BCD within 0..23 for the hour and 0..59 for minute and second,
// otherwise the text is empty.
TEST(CurrentValues, NoClockDifferenceWithoutAValidDeviceTime) {
  const struct {
    std::uint8_t hour, minute, second;
    const char* text;
  } cases[] = {
      {0xFF, 0xFF, 0xFF, ""},          // erased bytes
      {0x24, 0x00, 0x00, ""},          // hour out of range
      {0x12, 0x60, 0x00, ""},          // minute out of range
      {0x12, 0x00, 0x5A, ""},          // not a BCD digit
      {0x1A, 0x00, 0x00, ""},          // not a BCD digit, though 16 would be an hour
      {0x23, 0x59, 0x59, "23:59:59"},  // the last valid second
      {0x00, 0x00, 0x00, "-00:00:00"},
  };
  for (const auto& c : cases) {
    DeviceClock clock;
    clock.hour = c.hour;
    clock.minute = c.minute;
    clock.second = c.second;
    EXPECT_EQ(ClockDifferenceText(0, clock), c.text)
        << std::hex << int(c.hour) << ":" << int(c.minute) << ":" << int(c.second);
  }
}

// G2 mass is volume times density, 4.0 × 0.5 = 2.0. The mass difference uses that derived value,
// 9.5 - 2.0 = 7.5, and the volume difference is 10 - 4 = 6.
TEST(CurrentValues, DerivedValues) {
  CurrentValues v;
  v.flowG1Vol = 10.0f;
  v.flowG2Vol = 4.0f;
  v.flowG1Mass = 9.5f;
  v.densityD2 = 0.5f;
  v.tempT1 = 90.0f;
  v.tempT2 = 65.5f;
  EXPECT_DOUBLE_EQ(G2MassFlow(v), 2.0);
  EXPECT_DOUBLE_EQ(FlowDifferenceVolume(v), 6.0);
  EXPECT_DOUBLE_EQ(FlowDifferenceMass(v), 7.5);
  EXPECT_DOUBLE_EQ(TempDifference(v), 24.5);
}

}  // namespace
}  // namespace vudero
