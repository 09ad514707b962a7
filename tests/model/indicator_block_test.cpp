// SPDX-License-Identifier: Apache-2.0
#include "model/indicator_block.h"

#include <gtest/gtest.h>

#include "device_memory_fixture.h"

namespace vudero {
namespace {

using Memory = testing::DeviceMemory<kIndicatorSize>;

Memory SampleIndicator() {
  Memory m;
  // Sets the indicator's own fields by device address. The words at 2244 and 2254 hold 0 and 1,
  // and the baud index at 2266 is 4.
  m.U16(2366, 0x0004).U16(2274, 70).U32(2266, 4).U32(2262, 987654).U16(2256, 3);
  m.U16(2254, 1).U8(2250, 192).U8(2251, 168).U8(2252, 0).U8(2253, 10).U16(2248, 10001);
  m.U16(2244, 0).U16(2242, 1).U8(2232, 255).U8(2233, 255).U8(2234, 255).U8(2235, 0);
  // The clock bytes are BCD: seconds, minutes and hours at 1148..1150, then day and month at
  // 1152..1153, and a two-byte year 0x2016 at 1154. Byte 1151 stays 0.
  m.U8(1148, 0x05).U8(1149, 0x34).U8(1150, 0x12).U8(1152, 0x09).U8(1153, 0x11).U16(1154, 0x2016);
  return m;
}

TEST(IndicatorBlock, DecodesTheOwnBlock) {
  const IndicatorBlock b = DecodeIndicator(SampleIndicator().Image());
  EXPECT_EQ(b.indLinkFault, 4);
  EXPECT_EQ(b.indNetAddress, 70);
  EXPECT_EQ(b.indBaudIndex, 4u);
  EXPECT_EQ(b.indSerialNumber, 987654u);
  EXPECT_EQ(b.indSystemCount, 3);
  EXPECT_EQ(b.indIpPort, 10001);
  EXPECT_EQ(OctetsText(b.indIpAddress), "192.168.0.10");
  EXPECT_EQ(OctetsText(b.indIpMask), "255.255.255.0");
  EXPECT_EQ(IndicatorTimeText(b.indClock), "12:34:05");
  EXPECT_EQ(IndicatorDateText(b.indClock), "09.11.2016");
}

// The year is shown by its hex digits with a zero high byte left out, so 0x0016 gives "16". The
// low byte always keeps two digits, so 0x0005 gives "05".
TEST(IndicatorBlock, YearShowsItsHexDigits) {
  const struct {
    std::uint16_t year;
    const char* date;
  } cases[] = {{0x2016, "01.02.2016"}, {0x0016, "01.02.16"}, {0x0005, "01.02.05"}};
  for (const auto& c : cases) {
    IndicatorClock clock;
    clock.day = 0x01;
    clock.month = 0x02;
    clock.year = c.year;
    EXPECT_EQ(IndicatorDateText(clock), c.date);
  }
}

TEST(IndicatorBlock, SystemBlockOfSystemSevenAndRingTexts) {
  Memory m = SampleIndicator();
  // System 7: block byte b at device address 2211 - 924 - b = 1287 - b.
  const std::size_t top = 2211 - 132 * 7;
  // Device 1278..1285 hold 0xA0..0xA7, that is block bytes 9 down to 2. So the address text runs
  // from the highest block byte down.
  for (std::size_t i = 0; i < 8; ++i) m.U8(top - 9 + i, static_cast<std::uint8_t>(0xA0 + i));
  // The four-byte ring counts sit at block bytes 15, 19, 23 and 27, and the two-byte ones at 29,
  // 31, 33 and 35. They pair up as hourly 2040/17, daily 365/200 and monthly 60/59.
  m.U32(top - 15, 2040).U32(top - 19, 365).U32(top - 23, 60).U32(top - 27, 100);
  m.U16(top - 29, 17).U16(top - 31, 200).U16(top - 33, 59).U16(top - 35, 5);
  const auto image = m.Image();
  // The block is image bytes 1112..1243.
  EXPECT_EQ(image[1112 + 2], 0xA7);
  EXPECT_EQ(image[1112 + 9], 0xA0);

  const IndicatorSystemBlock s = DecodeIndicatorSystem(image, 7);
  EXPECT_EQ(ZigBeeAddressText(s.zigBeeAddress), "A0.A1.A2.A3.A4.A5.A6.A7");
  EXPECT_EQ(RingVolumeText(s, RingHourly), "2040/17");
  EXPECT_EQ(RingVolumeText(s, RingDaily), "365/200");
  EXPECT_EQ(RingVolumeText(s, RingMonthly), "60/59");
  // The events pair is stored as 100 and 5 but shown as 600/30.
  EXPECT_EQ(RingVolumeText(s, RingEvents), "600/30");

  // IndicatorPageControls takes the decoded block and a system number, and fills the ring texts
  // from that system's block.
  const ControlValues page = IndicatorPageControls(DecodeIndicator(image), 7);
  EXPECT_EQ(page.at(ctl::LabeledEditSobVRT).text, "600/30");
  EXPECT_EQ(page.at(ctl::LabeledEditHoursVRT).text, "2040/17");
  // A system outside the eight has an empty block.
  EXPECT_EQ(DecodeIndicatorSystem(image, 8).ringVolume[0], 0);
}

TEST(IndicatorBlock, PageControls) {
  Memory m = SampleIndicator();
  // System 0 with the sample fields, where the words at 2244 and 2254 are 0 and 1 and the baud
  // index is 4.
  const ControlValues rs485 = IndicatorPageControls(DecodeIndicator(m.Image()), 0);
  EXPECT_EQ(rs485.at(ctl::LabeledEditZigBeeVRT).text, "RS485");
  EXPECT_FALSE(rs485.at(ctl::LabeledEditZadrVRT).visible);
  EXPECT_EQ(rs485.at(ctl::LabeledEditWEBVRT).text, "вкл");
  EXPECT_EQ(rs485.at(ctl::LabeledEditIPVRT).text, "192.168.0.10");
  EXPECT_EQ(rs485.at(ctl::LabeledEditSadrVRT).text, "70");
  EXPECT_EQ(rs485.at(ctl::LabeledEditPortVRT).text, "10001");
  EXPECT_EQ(rs485.at(ctl::LabeledEditNVRT).text, "3");
  EXPECT_EQ(rs485.at(ctl::ComboBoxRSVRT).itemIndex, 4);
  EXPECT_EQ(rs485.at(ctl::ComboBoxEdVRT).text, "ГДж");
  EXPECT_EQ(rs485.at(ctl::LabeledEditTimeVRT).text, "12:34:05");
  EXPECT_EQ(rs485.at(ctl::LabeledEditDataVRT).text, "09.11.2016");

  // Swapping the words at 2244 and 2254 and setting baud index 9 turns the page to ZigBee. The
  // ZigBee address becomes visible, web shows off and the baud list shows no item (-1).
  m.U16(2244, 1).U16(2254, 0).U32(2266, 9);
  const ControlValues zigbee = IndicatorPageControls(DecodeIndicator(m.Image()), 0);
  EXPECT_EQ(zigbee.at(ctl::LabeledEditZigBeeVRT).text, "ZigBee");
  EXPECT_TRUE(zigbee.at(ctl::LabeledEditZadrVRT).visible);
  EXPECT_EQ(zigbee.at(ctl::LabeledEditWEBVRT).text, "выкл");
  EXPECT_EQ(zigbee.at(ctl::ComboBoxRSVRT).itemIndex, -1);
}

}  // namespace
}  // namespace vudero
