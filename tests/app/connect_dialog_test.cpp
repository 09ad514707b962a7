// The connection dialog: settings round trip, visibility rules, and the
// window following the address at once.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/indicator_page.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "settings/ini_file.h"

namespace vudero::testing {
namespace {

TEST(ConnectDialog, NumberHistoryAndCancelRestoringPort) {
  AppHarness h("[Setting]\nInterface=Modem\nPort=/dev/pts/9\nNum=111\n");
  auto* num = h.Find<QComboBox>(ctl::connect::PhoneNumber);
  auto* port = h.Find<QComboBox>(ctl::connect::Port);
  ASSERT_TRUE(num && port);

  h.Dialog().ButtonOkClick(false);  // stores "111" as the first history entry
  num->setEditText("222");
  h.Dialog().ButtonOkClick(false);

  const IniFile ini((h.Dir() / "qvox.ini").string());
  EXPECT_EQ(ini.ReadString("Setting", "Num", ""), "222");
  EXPECT_EQ(ini.ReadString("Setting", "Num1", ""), "222");
  EXPECT_EQ(ini.ReadString("Setting", "Num2", ""), "111");
  ASSERT_EQ(num->count(), 2);
  EXPECT_EQ(num->itemText(0), "222");
  EXPECT_EQ(num->itemText(1), "111");

  port->setEditText("/dev/ttyUSB3");
  EXPECT_EQ(h.Dialog().Current().port, "/dev/ttyUSB3");  // takes effect before "ОК"
  h.Dialog().show();
  h.Click(ctl::connect::ButtonCancel);
  EXPECT_EQ(port->currentText(), "/dev/pts/9");
  EXPECT_FALSE(h.Dialog().isVisible());
}

TEST(ConnectDialog, LinkChoiceArrangesGroupsAndAutoSearch) {
  AppHarness h("[Setting]\nInterface=RS\nAvtoScan=1\nNetAddrEnd=20\nNetAddr=50\n");
  auto& menu = h.Window().Menu();
  EXPECT_EQ(h.Dialog().NetAddr(), 20);  // pulled down to the range end
  EXPECT_EQ(h.Find<QSpinBox>(ctl::connect::NetAddr)->maximum(), 64);
  EXPECT_TRUE(h.Shown(ctl::connect::GroupRS));
  EXPECT_FALSE(h.Shown(ctl::connect::GroupTCP));
  EXPECT_TRUE(h.Shown(ctl::connect::NetAddrEnd));
  EXPECT_TRUE(menu.avtoPoisk->isVisible());
  EXPECT_TRUE(h.Shown(ctl::SpeedButtonAvtoSearch));

  h.Click(ctl::connect::TCP);
  EXPECT_FALSE(h.Shown(ctl::connect::GroupRS));
  EXPECT_TRUE(h.Shown(ctl::connect::GroupTCP));
  EXPECT_FALSE(menu.avtoPoisk->isVisible());
  EXPECT_FALSE(h.Shown(ctl::SpeedButtonAvtoSearch));

  h.Click(ctl::connect::Modem);
  EXPECT_TRUE(h.Shown(ctl::connect::GroupRS));
  EXPECT_TRUE(h.Shown(ctl::connect::PhoneNumber));
  EXPECT_TRUE(h.Shown(ctl::connect::LabelNum));
  EXPECT_FALSE(menu.avtoPoisk->isVisible());

  h.Find<QSpinBox>(ctl::connect::NetAddr)->setValue(60);
  EXPECT_EQ(h.Dialog().NetAddr(), 20);
}

TEST(ConnectDialog, AddressSwitchesWindowBetweenHeatMeterAndIndicator) {
  AppHarness h("[Setting]\nCapVrtIVP=Тепло\nCapVrtI=Индикатор\nNetAddr=1\n");
  auto* address = h.Find<QSpinBox>(ctl::connect::NetAddr);
  auto* label = h.Find<QLabel>(ctl::LabelVRT);
  auto* pages = h.Window().Pages();
  struct Case {
    int address;
    bool indicator;
  } cases[] = {{70, true}, {64, false}, {65, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    address->setValue(c.address);
    EXPECT_EQ(h.Shown(ctl::PanelRead2), c.indicator);
    EXPECT_EQ(h.Shown(ctl::PanelRead), !c.indicator);
    EXPECT_EQ(h.Shown(ctl::PanelKontur), c.indicator);
    EXPECT_EQ(pages->IsPageVisible(pages->indicator()), c.indicator);
    EXPECT_EQ(label->text(), c.indicator ? "Индикатор" : "Тепло");
    // The panel that comes back after an operation follows the address too.
    h.Window().ReturnToIdle();
    EXPECT_EQ(h.Shown(ctl::PanelRead2), c.indicator);
    EXPECT_EQ(h.Shown(ctl::PanelRead), !c.indicator);
  }
}

TEST(ConnectDialog, AutoSearchReadsOverSerialLineWithItsCaption) {
  AppHarness h("[Setting]\nInterface=RS\nPort=/nonexistent/tty\nAvtoScan=1\nNetAddr=7\n");
  h.Click(ctl::SpeedButtonAvtoSearch);
  EXPECT_EQ(h.Window().windowTitle(), "Автопоиск по RS-485 /nonexistent/tty / Адр: 7");
  ASSERT_TRUE(h.WaitForIdle());
  // The port does not exist: the read fails as a serial read and says so.
  EXPECT_EQ(h.Window().windowTitle().toStdString().rfind("VUDEro 1.62 | Ошибка: ", 0), 0u);
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
}

}  // namespace
}  // namespace vudero::testing
