// SPDX-License-Identifier: Apache-2.0
// "Справка" and "Версия": the help that fits the device in the help
// window, its failure box, and the About
// window's texts, hidden version, links and animation.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/about_box.h"
#include "app/help_window.h"
#include "app/main_menu.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "version/program_version.h"
#include "workflow/build_date.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;

// Takes the place of the desktop's handler for one URL scheme while it lives.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  explicit UrlRecorder(const QString& scheme) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "Open");
  }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }

 private:
  QString scheme_;
};

// The text of the message box the next modal loop brings up, closed at once.
QString NextMessageBoxText(const std::function<void()>& trigger) {
  QString text = "(no message box)";
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      box->accept();
    }
  });
  trigger();
  return text;
}

void WriteHelpFiles(const fs::path& dir) {
  for (const char* name : {"VRT.html", "FluxaR.html"}) std::ofstream(dir / name) << "<html></html>";
}

// The help as shipped: both pages and their pictures in `dir`.
void CopyShippedHelp(const fs::path& dir) {
  for (const auto& file : fs::directory_iterator(HELP_DIR))
    fs::copy(file.path(), dir / file.path().filename(), fs::copy_options::overwrite_existing);
}

QString ShownHelpFile(TFormCfg& window) {
  if (!window.Help() || !window.Help()->isVisible()) return "(no help window)";
  return QFileInfo(window.Help()->Page()->source().toLocalFile()).fileName();
}

template <typename T>
T* HelpControl(TFormCfg& window, const ControlName& name) {
  return window.Help()->findChild<T*>(ui::ObjectName(name));
}

QTreeWidgetItem* ContentsEntry(QTreeWidget* contents, const QString& text) {
  const auto found = contents->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// The help fits the device read last, in the program's own window: nothing
// goes to the desktop's handler, which may be no browser at all.
TEST(Help, ShowsTheHelpOfTheDeviceReadLastInItsOwnWindow) {
  SimulatorOnTcp device(sim::DeviceKind::FlowP);  // software version 3.20
  AppHarness h(TcpSettings(device.Port(), 1));
  WriteHelpFiles(h.Dir());
  UrlRecorder desktop("file");
  ASSERT_TRUE(h.Window().Menu().help->isEnabled());
  h.Window().Menu().help->trigger();
  EXPECT_EQ(ShownHelpFile(h.Window()), "VRT.html");  // nothing read yet

  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());
  h.Window().HelpClick();
  EXPECT_EQ(ShownHelpFile(h.Window()), "FluxaR.html");
  EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST(Help, AMissingFileIsToldInAMessageBox) {
  AppHarness h("");
  EXPECT_EQ(NextMessageBoxText([&] { h.Window().HelpClick(); }), "Невозможно открыть файл справки");
  EXPECT_EQ(ShownHelpFile(h.Window()), "(no help window)");
}

// The shipped page in the help window: its headings as contents, a heading
// reached and left again with back and forward, its pictures found beside
// it, a search, and a link to an outside page handed to the desktop.
TEST(Help, ContentsHistoryPicturesSearchAndOutsideLinks) {
  AppHarness h("");
  CopyShippedHelp(h.Dir());
  h.Window().HelpClick();
  HelpWindow* help = h.Window().Help();
  ASSERT_EQ(ShownHelpFile(h.Window()), "VRT.html");
  for (const ControlName& name : kHelpWindowControls)
    EXPECT_TRUE(name == ctl::help::FormHelp || help->findChild<QWidget*>(ui::ObjectName(name))) << name.name;
  std::vector<QUrl> outside;
  help->SetOutsideOpener([&](const QUrl& url) {
    outside.push_back(url);
    return true;
  });
  QTextBrowser* page = help->Page();
  auto* back = HelpControl<QPushButton>(h.Window(), ctl::help::HelpBack);
  auto* forward = HelpControl<QPushButton>(h.Window(), ctl::help::HelpForward);
  EXPECT_FALSE(back->isEnabled());

  // Contents: the page's sections, the subsections under theirs.
  QTreeWidgetItem* archives = ContentsEntry(help->Contents(), "4. Архивы");
  ASSERT_NE(archives, nullptr);
  QTreeWidgetItem* deviceList = ContentsEntry(help->Contents(), "Перечень устройств компьютера");
  ASSERT_NE(deviceList, nullptr);
  EXPECT_EQ(deviceList->parent(), ContentsEntry(help->Contents(), "1. Подключение"));

  help->GoToHeading(archives);
  EXPECT_EQ(page->source().fragment(), "archives");
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(page->source().fragment(), "");
  ASSERT_TRUE(forward->isEnabled());
  forward->click();
  EXPECT_EQ(page->source().fragment(), "archives");

  // A picture of the page, found beside it.
  QImage picture;
  picture.loadFromData(page->loadResource(QTextDocument::ImageResource, QUrl("help-connection.png")).toByteArray());
  EXPECT_FALSE(picture.isNull());

  // Search: from the cursor on, then from the top again; a word not there is not found.
  auto* search = HelpControl<QLineEdit>(h.Window(), ctl::help::HelpSearch);
  search->setText("Перечень");
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(page->textCursor().selectedText().toLower(), "перечень");
  int previous = page->textCursor().position();
  bool wrapped = false;
  for (int i = 0; i < 10 && !wrapped; ++i) {
    ASSERT_TRUE(help->FindNext("Перечень"));
    wrapped = page->textCursor().position() < previous;
    previous = page->textCursor().position();
  }
  EXPECT_TRUE(wrapped);
  EXPECT_FALSE(help->FindNext("Эльдорадо"));

  // The other help page through its link, then an outside page.
  emit page->anchorClicked(QUrl("FluxaR.html"));
  EXPECT_EQ(ShownHelpFile(h.Window()), "FluxaR.html");
  EXPECT_NE(help->Contents()->topLevelItemCount(), 0);
  emit page->anchorClicked(QUrl("https://example.org/support"));
  EXPECT_EQ(outside, std::vector<QUrl>{QUrl("https://example.org/support")});
  EXPECT_EQ(ShownHelpFile(h.Window()), "FluxaR.html");
}

// The help pages that ship: every picture they show ships beside them.
TEST(Help, ShippedPagesShowOnlyShippedPictures) {
  const QRegularExpression picture("<img src=\"([^\"]+)\"");
  for (const char* name : {"VRT.html", "FluxaR.html"}) {
    QFile page(QString(HELP_DIR "/") + name);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name;
    const QString html = QString::fromUtf8(page.readAll());
    int pictures = 0;
    for (auto it = picture.globalMatch(html); it.hasNext(); ++pictures) {
      const QString file = it.next().captured(1);
      EXPECT_TRUE(QFileInfo(QString(HELP_DIR "/") + file).isFile()) << name << ": " << file.toStdString();
    }
    EXPECT_GT(pictures, 0) << name;
  }
}

template <typename T = QLabel>
T* AboutControl(TFormCfg& window, const ControlName& name) {
  return window.AboutBox().findChild<T*>(ui::ObjectName(name));
}

// Opens the About window as "Версия" does, runs `check` in it, closes it.
void WithAboutBox(AppHarness& h, const std::function<void(TAboutBox&)>& check) {
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
    if (!box) return;
    check(*box);
    checked = true;
    box->accept();
  });
  ASSERT_TRUE(h.Window().Menu().aboutMnu->isEnabled());
  h.Window().Menu().aboutMnu->trigger();
  EXPECT_TRUE(checked) << "the About window did not come up";
}

TEST(About, ShowsTheProgramFilesDateAndHidesLinksNotSet) {
  AppHarness h("");
  const fs::path program = h.Dir() / "vudero";
  std::ofstream(program) << "program";
  using namespace std::chrono;
  fs::last_write_time(program, fs::file_time_type::clock::from_sys(sys_seconds{sys_days{2016y / March / 5} + 12h}));
  h.Window().SetProgramFile(program.string());
  WithAboutBox(h, [&](TAboutBox& box) {
    EXPECT_EQ(box.windowTitle(), "О программе");
    // A build given a source date (the package's) shows that day instead.
    const std::string day = kSourceDateEpoch < 0 ? "2016-03-05" : BuildDateText("", kSourceDateEpoch);
    EXPECT_EQ(AboutControl(h.Window(), ctl::about::Label8)->text(), QString::fromStdString(day));
    EXPECT_EQ(AboutControl(h.Window(), ctl::about::Label1)->text(), QString(kProgramVersion));
    EXPECT_EQ(AboutControl(h.Window(), ctl::about::Label5)->text(), "теплосчётчиков ВРТ");
    for (const ControlName& link : {ctl::about::LabelSite, ctl::about::LabelMail, ctl::about::LabelMaker})
      EXPECT_FALSE(AboutControl(h.Window(), link)->isVisible()) << link;
  });
}

TEST(About, AClickOnThePictureShowsTheDeviceVersionAndStartsTheAnimation) {
  SimulatorOnTcp device(sim::DeviceKind::FlowP);
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());
  WithAboutBox(h, [&](TAboutBox& box) {
    EXPECT_EQ(AboutControl(h.Window(), ctl::about::Label5)->text(), "расходомеров ПТК-21.21");
    QLabel* version = AboutControl(h.Window(), ctl::about::VerPO);
    QLabel* picture = AboutControl(h.Window(), ctl::about::Image1);
    EXPECT_FALSE(version->isVisible());
    EXPECT_FALSE(box.Timer()->isActive());  // off until clicked
    const QPoint rest = picture->pos();
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(version->isVisible());
    EXPECT_FALSE(version->text().isEmpty());
    EXPECT_TRUE(box.Timer()->isActive());
    EXPECT_EQ(box.Timer()->interval(), 10);
    box.Timer()->stop();  // the test drives the ticks
    for (int tick = 0; tick < 3; ++tick) box.AboutTimerTimer();
    EXPECT_EQ(picture->pos(), rest - QPoint(0, 3));
  });
}

TEST(About, TheMakersLinksOpenWithTheDesktop) {
  const fs::path access = fs::temp_directory_path() / ("vudero-maker-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(access) << "[Maker]\nName=Завод\nWebSite=https://maker.example\nSupportMail=help@maker.example\n";
  ::setenv("VUDERO_ACCESS_FILE", access.c_str(), 1);
  AppHarness h("");
  UrlRecorder web("https");
  UrlRecorder mail("mailto");
  WithAboutBox(h, [&](TAboutBox&) {
    QLabel* site = AboutControl(h.Window(), ctl::about::LabelSite);
    QLabel* support = AboutControl(h.Window(), ctl::about::LabelMail);
    ASSERT_TRUE(site->isVisible() && support->isVisible());
    EXPECT_TRUE(AboutControl(h.Window(), ctl::about::LabelMaker)->isVisible());
    // What a click on each link hands on.
    const QRegularExpression href("href=\"([^\"]+)\"");
    emit site->linkActivated(href.match(site->text()).captured(1));
    emit support->linkActivated(href.match(support->text()).captured(1));
  });
  ::unsetenv("VUDERO_ACCESS_FILE");
  fs::remove(access);
  EXPECT_EQ(web.opened, QList<QUrl>{QUrl("https://maker.example")});
  EXPECT_EQ(mail.opened, QList<QUrl>{QUrl("mailto:help@maker.example")});
}

TEST(About, MarkupInTheMakersNameShowsLiterally) {
  const std::string name =
      "<a href=\"file:///etc/passwd\"><font color=\"red\">Завод</font></a><img src=\"/usr/share/pixmaps/x.png\">";
  const fs::path access = fs::temp_directory_path() / ("vudero-maker-markup-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(access) << "[Maker]\nName=" << name << "\n";
  ::setenv("VUDERO_ACCESS_FILE", access.c_str(), 1);
  AppHarness h("");
  WithAboutBox(h, [&](TAboutBox&) {
    QLabel* maker = AboutControl(h.Window(), ctl::about::LabelMaker);
    ASSERT_TRUE(maker->isVisible());
    EXPECT_EQ(maker->text().toStdString(), name);
    // Shown as rich text only "Завод" would take room (and be a link);
    // shown as it stands, the whole markup does.
    EXPECT_GE(maker->sizeHint().width(), maker->fontMetrics().horizontalAdvance(QString::fromStdString(name)));
  });
  ::unsetenv("VUDERO_ACCESS_FILE");
  fs::remove(access);
}

}  // namespace
}  // namespace vudero::testing

#include "help_about_test.moc"
