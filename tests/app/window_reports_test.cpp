// SPDX-License-Identifier: Apache-2.0
// "Экспорт в Excel...": the parameters dialog, the settings it stores and
// the report of the selected days, saved as a new file and handed to the
// desktop's spreadsheet program (here a stub that records the path).

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../reports/report_reader.h"
#include "app/form_report_params.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/archive_page.h"
#include "app/pages/config_page.h"
#include "app/pages/current_page.h"
#include "app_harness.h"
#include "model/dialog_control_names.h"
#include "reports/spreadsheet_report.h"
#include "workflow/report_choice.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
T* InDialog(TFormReportParams* dialog, const ControlName& name) {
  return dialog->findChild<T*>(QString::fromUtf8(name.name.data(), static_cast<int>(name.name.size())));
}

class WindowReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.StopClock();
    harness_ = std::make_unique<AppHarness>(TcpSettings(device_.Port(), 1, "Abonent=Старый\nGKal=1\n"));
    fs::copy(VUDERO_TEMPLATE_DIR, harness_->Dir() / "Templates", fs::copy_options::recursive);
    h().Click(ctl::ButtonArch);
    ASSERT_TRUE(h().WaitForCaption("Чтение успешно", 60000)) << h().Window().windowTitle().toStdString();
    ASSERT_TRUE(h().WaitForIdle());
    h().Window().SetReportFolder(docs_.path());
    h().Window().SetReportOpener([this](const QString& path) {
      opened_.push_back(path.toStdString());
      return openerWorks_;
    });
  }
  AppHarness& h() { return *harness_; }
  TFormReportParams* Dialog() { return h().Window().ReportParams(); }

  // Selects the first `rows` rows of the daily table and shows its page.
  void SelectDays(int rows) {
    MainPages* pages = h().Window().Pages();
    pages->setCurrentWidget(pages->days());
    auto* view = pages->findChild<QTableView*>("StringGridArhDay");
    ASSERT_NE(view, nullptr);
    view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(rows - 1, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // Runs "Экспорт в Excel..." with `answer` acting on the dialog once it is shown.
  void Export(std::function<void()> answer) {
    QTimer::singleShot(0, Dialog(), std::move(answer));
    h().Window().Excel1Click();
  }
  std::size_t ReportsSaved() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(docs_.path().toStdString()), {}));
  }

  SimulatorOnTcp device_{sim::DeviceKind::Heat};
  std::unique_ptr<AppHarness> harness_;
  QTemporaryDir docs_;
  std::vector<std::string> opened_;
  bool openerWorks_ = true;
};

TEST_F(WindowReportsTest, CancelledDialogChangesNothing) {
  SelectDays(3);
  const std::string settings = FileText(h().Dir() / "qvox.ini");
  const QString caption = h().Window().windowTitle();
  for (auto cancel :
       {std::function<void()>([this] { QTest::keyClick(Dialog(), Qt::Key_Escape); }),
        std::function<void()>([this] { InDialog<QPushButton>(Dialog(), ctl::report::Button2)->click(); })}) {
    Export([this, cancel] {
      InDialog<QLineEdit>(Dialog(), ctl::report::EAbonent)->setText("Новый");
      InDialog<QRadioButton>(Dialog(), ctl::report::RBMJ)->setChecked(true);
      cancel();
    });
    EXPECT_EQ(FileText(h().Dir() / "qvox.ini"), settings);
    EXPECT_EQ(h().Window().EnergyUnit(), 1);
    EXPECT_TRUE(h().Window().Menu().setGkal->isChecked());
    EXPECT_EQ(h().Window().windowTitle(), caption);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(ReportsSaved(), 0u);
  }
}

// From a page without archive rows nothing is asked or stored: the caption
// says which page to open. Opening one then gives the dialog.
TEST_F(WindowReportsTest, FromAPageWithoutArchiveRowsSaysWhichPageToOpen) {
  const std::string settings = FileText(h().Dir() / "qvox.ini");
  MainPages* pages = h().Window().Pages();
  QWidget* others[] = {pages->current(), pages->config(), pages->months(), pages->events()};
  for (QWidget* page : others) {
    SCOPED_TRACE(page->objectName().toStdString());
    pages->setCurrentWidget(page);
    bool asked = false;
    Export([&] {
      asked = Dialog()->isVisible();
      Dialog()->reject();
    });
    QTest::qWait(10);  // the answer runs now, with no dialog to answer
    EXPECT_FALSE(asked);
    EXPECT_NE(h().Window().windowTitle().toStdString().find(kReportNeedsArchivePage), std::string::npos)
        << h().Window().windowTitle().toStdString();
    EXPECT_EQ(FileText(h().Dir() / "qvox.ini"), settings);
    EXPECT_EQ(ReportsSaved(), 0u);
  }
  SelectDays(2);
  bool asked = false;
  Export([&] {
    asked = Dialog()->isVisible();
    Dialog()->reject();
  });
  EXPECT_TRUE(asked);
}

TEST_F(WindowReportsTest, AcceptedDialogStoresSettingsAndOpensANewReport) {
  SelectDays(3);
  Export([this] {
    // The dialog shows the stored values, centred on the window.
    EXPECT_EQ(InDialog<QLineEdit>(Dialog(), ctl::report::EAbonent)->text().toStdString(), "Старый");
    EXPECT_TRUE(InDialog<QRadioButton>(Dialog(), ctl::report::RBGcal)->isChecked());
    EXPECT_LE((Dialog()->geometry().center() - h().Window().geometry().center()).manhattanLength(), 2);
    InDialog<QLineEdit>(Dialog(), ctl::report::EAbonent)->setText("Абонент 9");
    InDialog<QLineEdit>(Dialog(), ctl::report::EAddress)->setText("ул. Мира, 3");
    InDialog<QRadioButton>(Dialog(), ctl::report::RBMJ)->setChecked(true);
    InDialog<QPushButton>(Dialog(), ctl::report::Button1)->click();
  });
  const std::string settings = FileText(h().Dir() / "qvox.ini");
  EXPECT_NE(settings.find("Abonent=Абонент 9"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Address=ул. Мира, 3"), std::string::npos);
  EXPECT_NE(settings.find("GKal=2"), std::string::npos);
  EXPECT_TRUE(h().Window().Menu().setGJ->isChecked());

  ASSERT_EQ(opened_.size(), 1u) << h().Window().windowTitle().toStdString();
  const fs::path report = opened_.front();
  EXPECT_EQ(report.parent_path(), fs::path(docs_.path().toStdString()));
  EXPECT_TRUE(report.filename().string().starts_with("report_")) << report;
  EXPECT_NE(report.filename().string().find("_daily_"), std::string::npos) << report;
  EXPECT_EQ(h().Window().windowTitle().toStdString(), "Отчет: " + report.string());

  // The display pass ran again: the daily table is in GJ, and so is the report.
  const auto read = ReadWithOpenpyxl(report.string());
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.Data("B10"), "Абонент 9");
  EXPECT_EQ(read.Data("B11"), "ул. Мира, 3");
  EXPECT_EQ(read.Data("V6"), "ГДж");
  // Rows 15 to 17 are the three selected days, as the table shows them.
  auto* view = h().Window().Pages()->findChild<QTableView*>("StringGridArhDay");
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(read.Data("A" + std::to_string(15 + row)),
              view->model()->index(row, 1).data().toString().trimmed().toStdString());
  EXPECT_EQ(read.Data("A8"), read.Data("A15"));
  EXPECT_EQ(read.Data("D8"), read.Data("A17"));

  // The same again makes a second file beside the first; a desktop that
  // cannot show it is told in the caption.
  openerWorks_ = false;
  Export([this] { InDialog<QPushButton>(Dialog(), ctl::report::Button1)->click(); });
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_NE(opened_[1], opened_[0]);
  EXPECT_EQ(ReportsSaved(), 2u);
  EXPECT_NE(h().Window().windowTitle().toStdString().find(kReportCannotStart), std::string::npos);

  // Neither archive tab active: the builder on its own has no template to
  // open (the menu item stops before, see FromAPageWithoutArchiveRows...).
  h().Window().Pages()->setCurrentWidget(h().Window().Pages()->current());
  h().Window().ExcelPrintClick();
  EXPECT_NE(h().Window().windowTitle().toStdString().find(std::string("| Ошибка: ")), std::string::npos);
  EXPECT_NE(h().Window().windowTitle().toStdString().find(kReportCannotOpenTemplate), std::string::npos);
  EXPECT_EQ(ReportsSaved(), 2u);
}

}  // namespace
}  // namespace vudero::testing
