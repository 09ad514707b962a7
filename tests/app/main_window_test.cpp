// SPDX-License-Identifier: Apache-2.0
// Start-up, access, pages and dropped files of the main window.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "app/file_dialog_filters.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/config_page.h"
#include "app/pages/service_page.h"
#include "app/qt_translations.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "reports/data_files.h"
#include "settings/access.h"

namespace vudero::testing {
namespace {

TEST(MainWindow, PagesCarryTheirNamesAndCaptions) {
  AppHarness h("[Setting]\n");
  auto* pages = h.Find<QTabWidget>(ctl::PageControl1);
  ASSERT_NE(pages, nullptr);
  const std::pair<const char*, const char*> expected[] = {{"TabSheet14", "Текущие"},
                                                          {"TabSheetCfg", "Конфигурация"},
                                                          {"TabSheetVRT_I", "Конфигурация ВРТ-И"},
                                                          {"TabSheetHour", "Почасовой Архив "},
                                                          {"TabSheetDay", "Посуточный Архив"},
                                                          {"TabSheetMon", "Помесячный Архив"},
                                                          {"TabSheetEvents", "Архив событий"},
                                                          {"TabSheetGraph", "График"},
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
  EXPECT_EQ(h.Window().windowTitle(), "ВРТ VOR, ПТК-21.21");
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
  ScopedAccessFile access_;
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
  EXPECT_EQ(file.Text().find("=2718"), std::string::npos);
  EXPECT_EQ(file.Text().find("=314159"), std::string::npos);
  EXPECT_EQ(file.ReadString("Setting", "Port", ""), "COM4");
}

TEST_F(AccessFile, AccessFileLinesPastedIntoSettingsUnlockNothing) {
  const IniFile access(access_.Path().string());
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
  // Salted forms are random text, so the clear PIN is looked for as a value.
  EXPECT_EQ(text.find("=2718"), std::string::npos) << text;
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

TEST(MainWindow, AnAccessFileThatCannotBeReadIsSaidInTheCaption) {
  // A directory in the access file's place fails to read as a file would
  // for a user outside the group, and does so for root too.
  const auto place = std::filesystem::temp_directory_path() / ("vudero-access-dir-" + std::to_string(::getpid()));
  std::filesystem::create_directories(place);
  ::setenv("VUDERO_ACCESS_FILE", place.c_str(), 1);
  {
    AppHarness h("[Setting]\nAssWord=314159\nPinCode=2718\n");
    const std::string caption = h.Window().windowTitle().toStdString();
    EXPECT_NE(caption.find(" | Ошибка: "), std::string::npos) << caption;
    EXPECT_NE(caption.find("Файл доступа " + place.string() + " не читается"), std::string::npos) << caption;
    EXPECT_NE(caption.find("группе vudero"), std::string::npos) << caption;
    EXPECT_FALSE(h.Window().Menu().writeCfg->isVisible());
    EXPECT_FALSE(h.Window().Pages()->IsPageVisible(h.Window().Pages()->service()));
  }
  // A named file that is not there is no access file: nothing to say.
  std::filesystem::remove(place);
  {
    AppHarness h("");
    EXPECT_EQ(h.Window().windowTitle(), "ВРТ VOR, ПТК-21.21");
  }
  ::unsetenv("VUDERO_ACCESS_FILE");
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

// Titles are the program's own texts and nothing more: with an application
// display name set, Qt appends it to every title ("Чтение успешно — ВРТ
// VOR, ПТК-21.21") and the dialog's title no longer fits.
TEST(MainWindow, TitlesAreExactlyTheirTexts) {
  SimulatorOnTcp device(sim::DeviceKind::Heat);
  AppHarness h(TcpSettings(device.Port(), 1));
  EXPECT_EQ(h.Window().windowTitle(), "ВРТ VOR, ПТК-21.21");
  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  EXPECT_EQ(h.Dialog().windowTitle(), "Настройки подключения");
  // Qt appends the display name only when one is set; unset, it is the application's name.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// The size, the place and the page of the window come back at the next start.
TEST(MainWindow, RemembersSizePlaceAndPage) {
  AppHarness first("[Setting]\nNetAddr=1\n");
  auto* pages = first.Window().Pages();
  pages->setCurrentWidget(pages->config());
  first.Window().resize(900, 600);
  first.Window().move(30, 20);
  QTest::qWait(20);
  first.Window().close();

  const IniFile ini((first.Dir() / "qvox.ini").string());
  EXPECT_EQ(ini.ReadString("Setting", "WindowGeometry", ""), "30,20,900,600");
  EXPECT_EQ(ini.ReadString("Setting", "ActivePage", ""), "TabSheetCfg");
  EXPECT_EQ(ini.ReadInteger("Setting", "NetAddr", -1), 1);  // the other keys stay

  // Every later start opens there and stores the same again: no drift.
  std::filesystem::path stored = first.Dir() / "qvox.ini";
  for (int start = 2; start <= 4; ++start) {
    SCOPED_TRACE(start);
    std::ifstream in(stored);
    AppHarness next(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(next.Window().size(), QSize(900, 600));
    EXPECT_EQ(next.Window().pos(), QPoint(30, 20));
    EXPECT_EQ(next.Window().Pages()->currentWidget(), next.Window().Pages()->config());
    next.Window().close();
    stored = next.Dir() / "qvox.ini";
    EXPECT_EQ(IniFile(stored.string()).ReadString("Setting", "WindowGeometry", ""), "30,20,900,600");
  }
}

// The start-up pause gives the device time before the first display; the
// window is on the screen and answers meanwhile, and a read started during
// the pause fills the display first, as the pause's end would have.
TEST(MainWindow, StartupPauseLeavesTheWindowAnswering) {
  SimulatorOnTcp device(sim::DeviceKind::Heat);
  QTemporaryDir dir;
  std::ofstream(dir.filePath("qvox.ini").toStdString()) << TcpSettings(device.Port(), 1);
  for (const int pauseMs : {50, 600000}) {
    SCOPED_TRACE(pauseMs);
    AppOptions options;
    options.programDir = dir.path().toStdString() + "/";
    options.timing = TimingProfile::Fast();
    options.tracePath = dir.filePath("test.txt").toStdString();
    options.startupPauseMs = pauseMs;
    VuderoApp app(options);
    TFormCfg& window = app.FormCfg();
    window.show();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.FirstDisplayPending());
    bool answered = false;
    QTimer::singleShot(0, &window, [&] { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    if (pauseMs < 1000) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window.FirstDisplayPending(); }, 20000));
    } else {
      EXPECT_TRUE(window.FirstDisplayPending());
      window.ReadTekClick(true);
      EXPECT_FALSE(window.FirstDisplayPending());
      EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "Чтение успешно"; }, 15000))
          << window.windowTitle().toStdString();
    }
    window.close();
  }
}

// A first start writes no settings file on closing: its absence is what
// makes the next start read at address 1 with the default PIN.
TEST(MainWindow, FirstStartLeavesNoSettingsFileBehind) {
  AppHarness h("");
  h.Window().close();
  EXPECT_FALSE(std::filesystem::exists(h.Dir() / "qvox.ini"));
}

// Closing the main window closes the connection dialog with it and ends
// the program, during a read too.
TEST(MainWindow, ClosingWithConnectionDialogOpenEndsTheEventLoop) {
  SimulatorOnTcp device(sim::DeviceKind::Heat, sim::FaultKind::Silent);
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Window().N2Click();
  ASSERT_TRUE(h.Dialog().isVisible());
  h.Click(ctl::ButtonTek);

  bool endedByWatchdog = false;
  QTimer::singleShot(50, &h.Window(), [&] { h.Window().close(); });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    endedByWatchdog = true;
    QCoreApplication::exit(1);
  });
  watchdog.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(endedByWatchdog);
  EXPECT_FALSE(h.Dialog().isVisible());
}

TEST(MainWindow, FileDialogsOpenWithTheFilesTheProgramSaves) {
  const QString save = QtFilter(kSaveDialogFilter, SavedFilePatterns(false));
  EXPECT_EQ(save, "Файлы данных QVOX *.qvd (*.qvd *.ar5)");
  EXPECT_EQ(QtFilter(kSaveDialogFilter, SavedFilePatterns(true)), "Файлы данных QVOX *.qvd (*.qvd *.ar5 *.bin)");
  const QStringList open = QtFilter(kOpenDialogFilter, SavedFilePatterns(false)).split(";;");
  ASSERT_EQ(open.size(), 4);
  EXPECT_EQ(open[0], "Файлы данных QVOX *.qvd, *.bin (*.qvd *.bin *.ar5)");
  EXPECT_EQ(open[1], "Флеш-файлы QVOX    *.bin (*.bin)");
  EXPECT_EQ(open[3], "Все файлы: *.* (*.*)");
}

// Qt's own dialogs speak Russian in a session without a language of its
// own, and the language of the session otherwise.
TEST(MainWindow, QtDialogsTranslated) {
  auto& app = *QCoreApplication::instance();
  struct Case {
    QLocale system;
    const char* loaded;
    const char* cancel;
  } cases[] = {{QLocale::c(), "ru_RU", "Отмена"}, {QLocale(QLocale::German, QLocale::Germany), "de_DE", "Abbrechen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    EXPECT_EQ(InstallQtTranslations(app, c.system), c.loaded);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), c.cancel);
    for (QTranslator* t : app.findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
}

}  // namespace
}  // namespace vudero::testing
