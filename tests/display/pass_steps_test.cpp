// SPDX-License-Identifier: Apache-2.0
// The order and outcome of the pass: captions by mode, the state without
// device data, the read panel, identity, archives in the chosen unit, the
// printed form and the indicator's systems.
#include <gtest/gtest.h>

#include "display/system_choice.h"
#include "display_fixture.h"

namespace vudero::testing {
namespace {

// Each case writes a clock whose day or month byte is zero, and the expectations show that the
// pass then finds no device data. The heat meter case captions "not configured", while the
// indicator case captions "not connected".
TEST(PassStepsTest, WithoutDeviceDataTheCaptionTellsAndNothingIsExported) {
  struct Case {
    bool indicator;
    std::uint8_t day, month;
    const char* caption;
  };
  const Case cases[] = {
      {false, 0x00, 0x05, "ВРТ-VOR не\n сконфигурирован!"},
      {false, 0x05, 0x00, "ВРТ-VOR не\n сконфигурирован!"},
      {true, 0x00, 0x05, "ВРТ-VOR\n не подключен!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A fresh fixture for each case, so no image or state from an earlier case reaches the next
    // pass.
    Fixture f;
    if (c.indicator) {
      // In indicator mode the clock goes into system 0 of the indicator's image. Otherwise it goes
      // straight into the heat meter's configuration.
      f.IndicatorSystem(0, [&](ConfigWriter& w) { w.Clock(c.day, c.month); });
    } else {
      f.Config().Clock(c.day, c.month);
    }
    f.Run();
    EXPECT_FALSE(f.state.hasDeviceData);
    EXPECT_FALSE(f.state.exportNow);
    EXPECT_FALSE(f.state.archivesDecoded);
    EXPECT_EQ(f.state.Text(ctl::RxLabelTitulSxema), c.caption);
    EXPECT_FALSE(f.state.IsVisible(ctl::PageControl1));
    // The device name follows the mode and not the data: "ВРТ-И" for the indicator, "ВРТ"
    // otherwise.
    EXPECT_EQ(f.state.deviceName, c.indicator ? "ВРТ-И" : "ВРТ");
  }
}

TEST(PassStepsTest, AnAbsentSystemKeepsNothingOfTheSystemShownBefore) {
  Fixture f;
  f.IndicatorSystem(0, [](ConfigWriter& w) {
    w.U32(addr::SerialNumber, 4321).U16(addr::SchemeCode, 5).F(addr::FlowG1Vol, 2.5f).F(addr::TempT1, 70);
  });
  f.IndicatorByte(2265, 9);  // the indicator's own serial number: 9
  f.Run();
  // These asserts make sure the first pass really showed system 0. Otherwise the blanks checked
  // after the switch would prove nothing.
  ASSERT_EQ(f.state.Text(ctl::PanelSerial), "Зав. № 4321");
  ASSERT_EQ(f.state.Text(ctl::EditG1v), "2.5");

  f.images->selectedSystem = 3;  // a slot without device data
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulSxema), "ВРТ-VOR\n не подключен!");
  // Every field that held system 0's serial, version, scheme, flow, temperature or totals must be
  // emptied, not left with the earlier values.
  for (const ControlName& name : {ctl::PanelSerial, ctl::PanelVersion, ctl::PanelSxema, ctl::EditG1v, ctl::Editt1,
                                  ctl::EditTitulMwt4, ctl::LabelRasxod1}) {
    EXPECT_EQ(f.state.Text(name), "") << name;
  }
  // The indicator's own identity still belongs to what is shown.
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulNumZ), "9");
  // "1.37" is the indicator's own version; here no system version replaces it.
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulPO), "1.37");
  // On the printed form the serial becomes a dash rather than an empty text.
  EXPECT_EQ(f.state.PrintText(ctl::QRLabelZavNom), "-");

  // A heat meter without configuration after a configured one.
  Fixture heat;
  // The first pass shows the fixture's configured heat meter. The next one zeroes both clock
  // bytes, so the meter has no configuration.
  heat.Run();
  heat.Config().Clock(0x00, 0x00);
  heat.Run();
  // A heat meter has no identity of its own to keep, so even the title's serial and version fields
  // go empty.
  for (const ControlName& name : {ctl::RxLabelTitulNumZ, ctl::RxLabelTitulPO, ctl::PanelSerial, ctl::EditG1v}) {
    EXPECT_EQ(heat.state.Text(name), "") << name;
  }
}

// The first pass, with month zero, has no device data. The second has a full clock, and the test
// expects the pages to be shown and the export to be asked for.
TEST(PassStepsTest, DeviceDataShowsPagesAndAsksForTheExport) {
  Fixture f;
  f.Config().Clock(0x05, 0x00);
  f.Run();
  // Clock bytes 0x24 and 0x06 are read digit by digit as day 24 and month 06, as the caption
  // "24/06/2026" shows. Scheme code 5 then shows as «ОТКРЫТАЯ».
  f.Config().Clock(0x24, 0x06).U16(addr::SchemeCode, 5).U8(addr::NetworkAddress, 7).U16(addr::BaudIndex, 2);
  f.Run();
  EXPECT_TRUE(f.state.hasDeviceData);
  EXPECT_TRUE(f.state.exportNow);
  EXPECT_TRUE(f.state.IsVisible(ctl::PageControl1));
  EXPECT_EQ(f.state.Text(ctl::GroupBox20), "12:34:56 24/06/2026");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditTime), "12:34:56");
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulSxema), "Система\n«ОТКРЫТАЯ»");
  EXPECT_EQ(f.state.Text(ctl::PanelSxema), "«ОТКРЫТАЯ»");
  EXPECT_EQ(f.state.Text(ctl::PanelVersion), "Версия ПО 1.62");
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulPO), "1.62");
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulNumZ), "12345");
  EXPECT_EQ(f.state.Text(ctl::PanelSerial), "Зав. № 12345");
  EXPECT_EQ(f.state.Text(ctl::SerialN), "12345");
  EXPECT_EQ(f.state.Text(ctl::CB_Addr), "7");
  // Baud index 2 selects item 2 of the combo, while the network address is shown as its decimal
  // text.
  EXPECT_EQ(f.state.Control(ctl::CB_Baud).itemIndex, 2);
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelTitl].text, "Параметры прибора на 12:34:56 24/06/2026");
}

// The boundary lies between 64 and 65: addresses from 65 up show PanelRead2, lower ones show
// PanelRead. PanelKontur stays hidden here, while the indicator test below shows it.
TEST(PassStepsTest, NetworkAddressChoosesTheReadPanelWhateverTheMode) {
  for (int address : {1, 64, 65, 70}) {
    SCOPED_TRACE(address);
    Fixture f;
    f.settings.networkAddress = address;
    f.Run();
    EXPECT_EQ(f.state.IsVisible(ctl::PanelRead2), address >= 65);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelRead), address < 65);
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelKontur));
  }
}

TEST(PassStepsTest, EnergyUnitScalesArchiveQAndMovesTheCheckMark) {
  Fixture f;
  f.Config().U32(addr::HourCount, 10);
  // Hour records 1 and 2 differ by one unit of Q. This puts 1 MWh in row 2's period.
  f.HourRecord(1, 0x10, 10, 0);
  f.HourRecord(2, 0x11, 11, 0);  // 1 MWh in its hour
  const struct {
    int unit;
    const char* period;
    ControlName checked;
  } cases[] = {{0, "1", ctl::setMVt}, {2, "3.6", ctl::setGJ}, {1, "0.8598", ctl::setGkal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    // The same fixture runs again with each unit, so the check mark has to move rather than pile
    // up. After the last case (Gcal) the GJ item must be unchecked.
    f.settings.energyUnit = c.unit;
    f.Run();
    ASSERT_TRUE(f.state.archivesDecoded);
    EXPECT_EQ(f.state.archives.hour.cells.Cell(2, record_col::Q), c.period);
    EXPECT_TRUE(f.state.Control(c.checked).checked);
    // The current values keep their own units.
    EXPECT_EQ(f.state.Text(ctl::LabeledEditQ), "0");
  }
  EXPECT_FALSE(f.state.Control(ctl::setGJ).checked);
}

TEST(PassStepsTest, PrintedFormCopiesThisDeviceAndDashesAHiddenChannelTwo) {
  Fixture f;
  f.Config().U16(addr::SchemeCode, 5).Total(addr::TotalV2, 42, 0).F(addr::FlowG2Vol, 200);
  f.Run();
  // Scheme 5 keeps channel 2, so its total of 42 is printed. System "1" is the one-based number of
  // system 0.
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelV2].text, "42");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelZavNom].text, "12345");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelSystem].text, "1");

  // Scheme 1 («ПОДАЧА») hides channel 2. The new serial 777 must replace the default 12345 on the
  // form.
  f.Config().U16(addr::SchemeCode, 1).U32(addr::SerialNumber, 777);
  f.Run();
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelV2].text, "-");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelDu2].text, "-");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelZavNom].text, "777");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelShema].text, "«ПОДАЧА»");
}

// A hidden panel's group must not keep the values of the scheme or device
// printed before.
TEST(PassStepsTest, PrintedFormDashesEveryHiddenGroup) {
  // Scheme 11 hides the temperature and manometer panels, and scheme 10 hides PanelDu1, as the
  // assert on the panel confirms.
  const struct {
    std::uint16_t scheme;
    ControlName panel;
    ControlName value;
  } cases[] = {{11, ctl::PanelTemperatur, ctl::QRLabel_T1},
               {11, ctl::PanelMonometrov, ctl::QRLabel_P1},
               {10, ctl::PanelDu1, ctl::QRLabelV1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value.name));
    Fixture f;
    f.Config().U16(addr::SchemeCode, 5).Total(addr::TotalV1, 42, 0).F(addr::TempT1, 80).F(addr::PressP1, 0.5f);
    f.Run();
    // The group must first print a real value. Only then does the later dash show that the pass
    // cleared it.
    ASSERT_NE(f.state.PrintText(c.value), "-");
    f.Config().U16(addr::SchemeCode, c.scheme);
    f.Run();
    ASSERT_FALSE(f.state.IsVisible(c.panel));
    EXPECT_EQ(f.state.PrintText(c.value), "-");
  }
}

TEST(PassStepsTest, IndicatorShowsTheSelectedSystemAndItsOwnBlock) {
  Fixture f;
  f.settings.indicatorCaption = "Индикатор";
  for (int s = 0; s < 3; ++s) {
    // Each of three systems gets serial 100+s and scheme s+1, so the values shown identify which
    // system was picked.
    f.IndicatorSystem(s, [&](ConfigWriter& w) {
      w.U32(addr::SerialNumber, 100u + static_cast<unsigned>(s))
          .U16(addr::SchemeCode, static_cast<std::uint16_t>(s + 1));
    });
  }
  // Indicator serial number 0x01020304 at device address 2262.
  for (std::uint8_t i = 0; i < 4; ++i) f.IndicatorByte(2262 + i, static_cast<std::uint8_t>(i + 1));
  // System index 2 is the third system: serial 102, scheme 3 («ПОДАЧА+Р»), button S2 and printed
  // number "3".
  f.images->selectedSystem = 2;
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::LabelVRT), "Индикатор");
  EXPECT_EQ(f.state.deviceName, "ВРТ-И");
  EXPECT_TRUE(f.state.IsVisible(ctl::PanelKontur));
  EXPECT_TRUE(f.state.Control(ctl::RadioButtonS2).checked);
  EXPECT_FALSE(f.state.Control(ctl::RadioButtonS0).checked);
  EXPECT_EQ(f.state.Text(ctl::LabeledEditZavNum), "102");
  // Bytes 1, 2, 3, 4 at 2262..2265 are read most significant first: 0x01020304 = 16909060.
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulNumZ), "16909060");
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulPO), "1.62");  // the system's version replaces the indicator's "1.37"
  EXPECT_EQ(f.state.Text(ctl::PanelSxema), "«ПОДАЧА+Р»");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelSystem].text, "3");
  EXPECT_FALSE(f.state.chartShowsTrend);
}

TEST(PassStepsTest, TheIndicatorBlockCountsOnlyInIndicatorMode) {
  Fixture f;
  f.IndicatorSystem(0, [](ConfigWriter&) {});
  // The indicator's bus reports a fault (2366..2367); address 70, IP 192.168.0.10.
  const std::pair<std::size_t, std::uint8_t> block[] = {{2367, 1},   {2275, 70}, {2250, 192},
                                                        {2251, 168}, {2252, 0},  {2253, 10}};
  // Only byte 2367 of the fault pair is set, and that alone reports the RS485 fault.
  for (const auto& [address, value] : block) f.IndicatorByte(address, value);
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::MemoErr), "RS485 ");
  EXPECT_TRUE(f.state.IsVisible(ctl::GroupBoxTekErr));
  EXPECT_EQ(f.state.Text(ctl::LabeledEditSadrVRT), "70");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditIPVRT), "192.168.0.10");

  // A heat meter read next: the indicator's block stays in its image but
  // is no longer the device shown.
  f.images->indicatorMode = 0;
  // A clock with nonzero day and month gives device data for the heat meter read next.
  f.Config().Clock(0x16, 0x12).U16(addr::VersionCode, 162);
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::MemoErr), "");
  EXPECT_FALSE(f.state.IsVisible(ctl::GroupBoxTekErr));
  EXPECT_EQ(f.state.Text(ctl::LabeledEditSadrVRT), "0");
  // With no indicator block in use, the address and IP show zeros instead of staying blank.
  EXPECT_EQ(f.state.Text(ctl::LabeledEditIPVRT), "0.0.0.0");
}

}  // namespace
}  // namespace vudero::testing
