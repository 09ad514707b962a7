// The order and outcome of the pass: captions by mode, the state without
// device data, the read panel, identity, archives in the chosen unit, the
// printed form and the indicator's systems.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "display/system_choice.h"

namespace vudero::testing {
namespace {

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
    Fixture f;
    if (c.indicator) {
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
    EXPECT_EQ(f.state.DeviceName, c.indicator ? "ВРТ-И" : "ВРТ");
  }
}

TEST(PassStepsTest, DeviceDataShowsPagesAndAsksForTheExport) {
  Fixture f;
  f.Config().Clock(0x05, 0x00);
  f.Run();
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
  EXPECT_EQ(f.state.Control(ctl::CB_Baud).itemIndex, 2);
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelTitl].text, "Параметры прибора на 12:34:56 24/06/2026");
}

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
  f.HourRecord(1, 0x10, 10, 0);
  f.HourRecord(2, 0x11, 11, 0);  // 1 MWh in its hour
  const struct {
    int unit;
    const char* period;
    ControlName checked;
  } cases[] = {{0, "1", ctl::setMVt}, {2, "3.6", ctl::setGJ}, {1, "0.8598", ctl::setGkal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    f.settings.energyUnit = c.unit;
    f.Run();
    ASSERT_TRUE(f.state.archivesDecoded);
    EXPECT_EQ(f.state.archives.hour.cells.Cell(2, 2), c.period);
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
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelV2].text, "42");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelZavNom].text, "12345");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelSystem].text, "1");

  f.Config().U16(addr::SchemeCode, 1).U32(addr::SerialNumber, 777);
  f.Run();
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelV2].text, "-");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelDu2].text, "-");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelZavNom].text, "777");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelShema].text, "«ПОДАЧА»");
}

TEST(PassStepsTest, IndicatorShowsTheSelectedSystemAndItsOwnBlock) {
  Fixture f;
  f.settings.CapVrtI = "Индикатор";
  for (int s = 0; s < 3; ++s) {
    f.IndicatorSystem(s, [&](ConfigWriter& w) { w.U32(addr::SerialNumber, 100u + static_cast<unsigned>(s)).U16(addr::SchemeCode, static_cast<std::uint16_t>(s + 1)); });
  }
  // Indicator serial number 0x01020304 at device address 2262.
  for (std::uint8_t i = 0; i < 4; ++i) f.IndicatorByte(2262 + i, static_cast<std::uint8_t>(i + 1));
  f.images->SelectedSystem = 2;
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::LabelVRT), "Индикатор");
  EXPECT_EQ(f.state.DeviceName, "ВРТ-И");
  EXPECT_TRUE(f.state.IsVisible(ctl::PanelKontur));
  EXPECT_TRUE(f.state.Control(ctl::RadioButtonS2).checked);
  EXPECT_FALSE(f.state.Control(ctl::RadioButtonS0).checked);
  EXPECT_EQ(f.state.Text(ctl::LabeledEditZavNum), "102");
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulNumZ), "16909060");
  EXPECT_EQ(f.state.Text(ctl::RxLabelTitulPO), "1.62");  // the system's version replaces the indicator's "1.37"
  EXPECT_EQ(f.state.Text(ctl::PanelSxema), "«ПОДАЧА+Р»");
  EXPECT_EQ(f.state.printLabels[ctl::QRLabelSystem].text, "3");
  EXPECT_FALSE(f.state.trendShowsArchMem1);
}

}  // namespace
}  // namespace vudero::testing
