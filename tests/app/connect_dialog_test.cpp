// SPDX-License-Identifier: Apache-2.0
// The connection dialog: settings round trip, visibility rules, and the
// window following the address at once.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/indicator_page.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "settings/access.h"
#include "settings/ini_file.h"
#include "version/program_version.h"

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
  EXPECT_EQ(h.Window().windowTitle().toStdString().rfind(std::string("VUDEro ") + kProgramVersion + " | Ошибка: ", 0),
            0u);
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
}

// A first start reads at address 1 with the default PIN; opening the
// dialog shows just that, and its first "ОК" stores it: the write commands
// stay, and the next start reads the same device.
TEST(ConnectDialog, FirstStartShowsAndStoresWhatStartUpUses) {
  ScopedAccessFile access;
  AppHarness h("");
  ASSERT_TRUE(h.Window().Menu().writeCfg->isVisible());
  h.Window().N2Click();  // shown: reloaded from the missing file
  EXPECT_EQ(h.Dialog().NetAddr(), 1);
  EXPECT_TRUE(h.Dialog().PinUnlocksWrite());
  h.Click(ctl::connect::ButtonOk);
  EXPECT_TRUE(h.Window().Menu().writeCfg->isVisible());
  const IniFile ini((h.Dir() / "qvox.ini").string());
  EXPECT_EQ(ini.ReadInteger("Setting", "NetAddr", -1), 1);
  EXPECT_EQ(ini.ReadString("Setting", "PinCode", ""), AccessConfig::Load("").DefaultPin());
}

// What is typed into a numeric field stays as typed; a text that is no
// value of the field is refused there, with the field's range, and neither
// "ОК" nor a read goes on with another value in its place.
TEST(ConnectDialog, RefusesEntriesOutsideTheirRangesWhereTyped) {
  struct Case {
    const char* settings;
    ControlName field;
    const char* typed;
    const char* refusal;
  } cases[] = {
      {"Interface=RS\n", ctl::connect::NetAddr, "300", "Сетевой адрес прибора: число от 0 до 255"},
      {"Interface=RS\nAvtoScan=1\nNetAddrEnd=20\n", ctl::connect::NetAddr, "30",
       "Сетевой адрес прибора: число от 0 до 20"},
      {"Interface=RS\n", ctl::connect::BaudRate, "96OO", "Скорость обмена: число от 300 до 115200"},
      {"Interface=TCP\n", ctl::connect::UDNetRepeat, "500", "Nповт: число от 1 до 100"},
      {"Interface=TCP\n", ctl::connect::UDNetPause, "20", "Пауза: число от 50 до 10000"},
      {"Interface=TCP\n", ctl::connect::IpPort, "0", "Порт: число от 1 до 65535"},
      {"Interface=TCP\n", ctl::connect::IpPort, "70000", "Порт: число от 1 до 65535"},
      {"Interface=TCP\n", ctl::connect::IpPort, "abc", "Порт: число от 1 до 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    AppHarness h(std::string("[Setting]\nNetAddr=7\nIPport=10001\n") + c.settings);
    h.Window().N2Click();
    QWidget* field = h.Find(c.field);
    ASSERT_NE(field, nullptr);
    QLineEdit* edit =
        qobject_cast<QSpinBox*>(field) ? field->findChild<QLineEdit*>() : qobject_cast<QComboBox*>(field)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    QTest::keyClick(edit, Qt::Key_Tab);  // leaving the field keeps the text
    EXPECT_EQ(edit->text(), c.typed);
    EXPECT_TRUE(h.Dialog().HasRefusedEntry());
    auto labels = h.Dialog().findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [&](QLabel* l) { return l->isVisible() && l->text() == QString::fromUtf8(c.refusal); }));

    h.Click(ctl::connect::ButtonOk);
    EXPECT_TRUE(h.Dialog().isVisible());
    EXPECT_EQ(IniFile((h.Dir() / "qvox.ini").string()).ReadInteger("Setting", "NetAddr", -1), 7);
    h.Click(ctl::ButtonTek);
    EXPECT_EQ(h.Window().windowTitle(), "ВРТ VOR, ПТК-21.21");  // no read started
    EXPECT_TRUE(h.Shown(ctl::PanelRead));

    // Esc drops the refused text: the stored values come back.
    QTest::keyClick(&h.Dialog(), Qt::Key_Escape);
    EXPECT_FALSE(h.Dialog().isVisible());
    EXPECT_FALSE(h.Dialog().HasRefusedEntry());
    EXPECT_EQ(h.Dialog().NetAddr(), 7);
  }
}

}  // namespace
}  // namespace vudero::testing
