// Start-up, access, pages and dropped files of the main window.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/service_page.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "settings/access.h"

namespace vudero::testing {
namespace {

TEST(MainWindow, PagesCarryTheirNamesAndCaptions) {
  AppHarness h("[Setting]\n");
  auto* pages = h.Find<QTabWidget>(ctl::PageControl1);
  ASSERT_NE(pages, nullptr);
  const std::pair<const char*, const char*> expected[] = {
      {"TabSheet14", "Текущие"},           {"TabSheetCfg", "Конфигурация"},
      {"TabSheetVRT_I", "Конфигурация ВРТ-И"}, {"TabSheetHour", "Почасовой Архив "},
      {"TabSheetDay", "Посуточный Архив"},  {"TabSheetMon", "Помесячный Архив"},
      {"TabSheetEvents", "Архив событий"},  {"TabSheetGraph", "График"},
      {"TabSheetServ", "Сервисные настройки"}};
  ASSERT_EQ(pages->count(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < pages->count(); ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), expected[i].first);
    EXPECT_EQ(pages->tabText(i), expected[i].second);
  }
  EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet14");
}

TEST(MainWindow, G2InputModeStandsWithChannelTwo) {
  AppHarness h("[Setting]\n");
  QWidget* mode = h.Find(ctl::ComboBoxModeG);
  QWidget* channel1 = h.Find(ctl::PanelDu1);
  QWidget* channel2 = h.Find(ctl::PanelDu2);
  ASSERT_TRUE(mode && channel1 && channel2);
  EXPECT_TRUE(channel2->isAncestorOf(mode));
  EXPECT_FALSE(channel1->isAncestorOf(mode));
}

TEST(MainWindow, NoSettingsFileHidesWriteCommandsAndServicePage) {
  AppHarness h("");
  EXPECT_EQ(QApplication::applicationDisplayName(), "ВРТ VOR, ПТК-21.21");
  EXPECT_FALSE(h.Shown(ctl::SpeedButtonSave));
  EXPECT_FALSE(h.Window().Menu().writeCfg->isVisible());
  EXPECT_FALSE(h.Window().Menu().reWriteCfg->isVisible());
  EXPECT_FALSE(h.Window().Pages()->IsPageVisible(h.Window().Pages()->service()));
  EXPECT_EQ(h.Dialog().NetAddr(), 1);
  EXPECT_TRUE(h.Shown(ctl::PanelRead));
  EXPECT_EQ(h.Window().Menu().setGkal->isChecked(), true);  // GKal default 1
}

class AccessFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / "vudero-access-test.conf";
    std::ofstream(path_) << MakeAccessFile("314159", "2718", "2718", nullptr);
    setenv("VUDERO_ACCESS_FILE", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VUDERO_ACCESS_FILE");
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
};

TEST_F(AccessFile, SettingsDecideServicePageAndWriteCommands) {
  struct Case {
    const char* settings;
    bool service, write;
  } cases[] = {
      {"", false, true},  // no file: the default PIN (here the write PIN) goes into the dialog
      {"[Setting]\nAssWord=314159\nPinCode=2718\n", true, true},
      {"[Setting]\nAssWord=314158\nPinCode=2717\n", false, false},
      {"[Setting]\nGKal=2\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    AppHarness h(c.settings);
    EXPECT_EQ(h.Window().Pages()->IsPageVisible(h.Window().Pages()->service()), c.service);
    EXPECT_EQ(h.Window().Menu().writeCfg->isVisible(), c.write);
    EXPECT_EQ(h.Shown(ctl::SpeedButtonSave), c.write);
  }
}

TEST_F(AccessFile, ClearSecretsLeaveTheSettingsFileAtStartUp) {
  AppHarness h("[Setting]\nAssWord=314159\nPinCode=2718\nPort=COM4\n");
  EXPECT_TRUE(h.Window().Pages()->IsPageVisible(h.Window().Pages()->service()));
  EXPECT_TRUE(h.Window().Menu().writeCfg->isVisible());
  const IniFile file((h.Dir() / "qvox.ini").string());
  EXPECT_TRUE(IsRememberedForm(file.ReadString("Setting", "PinCode", ""))) << file.Text();
  EXPECT_TRUE(IsRememberedForm(file.ReadString("Setting", "AssWord", ""))) << file.Text();
  EXPECT_EQ(file.Text().find("2718"), std::string::npos);
  EXPECT_EQ(file.Text().find("314159"), std::string::npos);
  EXPECT_EQ(file.ReadString("Setting", "Port", ""), "COM4");
}

TEST_F(AccessFile, AccessFileLinesPastedIntoSettingsUnlockNothing) {
  const IniFile access(path_.string());
  AppHarness h("[Setting]\nAssWord=" + access.ReadString("Access", "ServiceCode", "") +
               "\nPinCode=" + access.ReadString("Access", "WritePin", "") + "\n");
  EXPECT_FALSE(h.Window().Pages()->IsPageVisible(h.Window().Pages()->service()));
  EXPECT_FALSE(h.Window().Menu().writeCfg->isVisible());
}

TEST_F(AccessFile, PinTypedInDialogIsStoredOnlyAsHash) {
  AppHarness h("[Setting]\nPinCode=\n");
  EXPECT_FALSE(h.Window().Menu().writeCfg->isVisible());
  auto* pin = h.Find<QLineEdit>(ctl::connect::PinCode);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
  QTest::keyClicks(pin, "2718");
  h.Dialog().ButtonOkClick(false);
  EXPECT_TRUE(h.Window().Menu().writeCfg->isVisible());

  std::ifstream in(h.Dir() / "qvox.ini");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("2718"), std::string::npos) << text;
  EXPECT_NE(text.find("PinCode=r2$"), std::string::npos) << text;
}

TEST_F(AccessFile, EmptiedPinFieldForgetsThePin) {
  AppHarness h("[Setting]\nPinCode=2718\n");
  ASSERT_TRUE(h.Window().Menu().writeCfg->isVisible());
  auto* pin = h.Find<QLineEdit>(ctl::connect::PinCode);
  ASSERT_NE(pin, nullptr);
  // Left alone, the field keeps the remembered PIN through OK.
  h.Dialog().ButtonOkClick(false);
  EXPECT_TRUE(h.Window().Menu().writeCfg->isVisible());

  pin->selectAll();
  QTest::keyClick(pin, Qt::Key_Backspace);
  h.Dialog().ButtonOkClick(false);
  EXPECT_FALSE(h.Window().Menu().writeCfg->isVisible());
  EXPECT_EQ(IniFile((h.Dir() / "qvox.ini").string()).ReadString("Setting", "PinCode", "x"), "");
}

TEST(MainWindow, EnergyUnitFromSettingsAndMenuStoresIt) {
  AppHarness h("[Setting]\nGKal=2\n");
  EXPECT_TRUE(h.Window().Menu().setGJ->isChecked());
  h.Window().Menu().setMVt->trigger();
  EXPECT_EQ(h.Window().EnergyUnit(), 0);
  EXPECT_TRUE(h.Window().Menu().setMVt->isChecked());
  EXPECT_EQ(IniFile((h.Dir() / "qvox.ini").string()).ReadInteger("Setting", "GKal", -1), 0);
}

TEST(MainWindow, DroppedFilesShowLastNameAndOpenOnlyQvw) {
  AppHarness h("[Setting]\n");
  QStringList opened;
  h.Window().SetDataFileOpener([&](const QString& name) { opened << name; });
  h.Window().FilesDropped({"/data/site.qvw", "/data/notes.txt"});
  EXPECT_EQ(h.Window().windowTitle(), "/data/notes.txt");
  EXPECT_EQ(opened, QStringList{"/data/site.qvw"});
}

}  // namespace
}  // namespace vudero::testing
