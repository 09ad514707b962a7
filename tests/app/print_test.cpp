// SPDX-License-Identifier: Apache-2.0
// Printing from the window: the parameters form's preview and the trend
// chart, with the preview and the print dialog replaced by stubs that print
// to PDF files.

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "../printing/pdf_text.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/graph_page.h"
#include "app_harness.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;

// The text a value control shows.
std::string Shown(QWidget* w) {
  // Tries each value-control type in turn; qobject_cast yields null for a mismatch, so any other
  // widget records a non-fatal failure and returns an empty string, which the caller's emptiness
  // check then stops on.
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
  ADD_FAILURE() << "not a value control: " << w->objectName().toStdString();
  return {};
}

// ASSERT in a void helper returns only from the helper, so a failed read does not stop the calling
// test by itself.
void ReadHeatMeter(AppHarness& h) {
  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());
}

TEST(WindowPrinting, PreviewOfTheParametersFormPrintsWhatTheWindowShows) {
  SimulatorOnTcp device(sim::DeviceKind::Heat);
  device.StopClock();
  AppHarness h(TcpSettings(device.Port(), 1));
  QAction* prnTek = h.Window().Menu().prnTek;
  ASSERT_TRUE(prnTek->isEnabled());
  ReadHeatMeter(h);

  const QString pdf = QString::fromStdString((h.Dir() / "preview.pdf").string());
  QPageLayout layout;
  // Stands in for showing the preview: it keeps the page layout the window gave the printer,
  // points the printer at a PDF file and emits paintRequested as a real preview would, so the
  // window paints its form into the file.
  h.Window().SetPreviewShower([&](QPrintPreviewDialog& preview) {
    layout = preview.printer()->pageLayout();
    preview.printer()->setOutputFormat(QPrinter::PdfFormat);
    preview.printer()->setOutputFileName(pdf);
    emit preview.paintRequested(preview.printer());
  });
  prnTek->trigger();

  // The form is expected on A4 portrait with 10 mm margins on every side.
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
  EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
  const std::string text = PdfText(pdf.toStdString());
  const struct {
    const char* caption;
    ControlName control;
  } values[] = {{"Заводской номер прибора №", ctl::LabeledEditZavNum},
                {"Схема", ctl::Shema},
                {"Интегратор V1, м3", ctl::LabeledEditV1},
                {"T1, °C", ctl::LabeledEditT1},
                {"Q, Гкал", ctl::LabeledEditQ2}};
  // Each caption must appear in the PDF with the text its control shows in the window, so the
  // printed form matches the screen.
  for (const auto& v : values) {
    const std::string shown = Shown(h.Find(v.control));
    ASSERT_FALSE(shown.empty()) << v.caption;
    EXPECT_TRUE(PrintedWith(text, v.caption, shown));
  }
}

class ChartPrinting : public ::testing::Test {
 protected:
  // device_ is declared before h_, so it is built first and its port exists when h_ is constructed
  // here; swapping the two members would read the port of an unbuilt simulator.
  ChartPrinting() : h_(TcpSettings(device_.Port(), 1)) {}
  void SetUp() override {
    ReadHeatMeter(h_);
    h_.Window().Pages()->setCurrentWidget(h_.Window().Pages()->graph());
    // The caption after a good read is kept so each test can check that printing leaves it
    // unchanged.
    title_ = h_.Window().windowTitle();
  }
  // The print dialog answers `accept` after pointing the printer at `pdf`.
  void AnswerPrintDialog(const fs::path& pdf, bool accept) {
    // pdf and accept are captured by value because the window keeps the callback after this method
    // returns; asked_ records that the dialog was reached at all.
    h_.Window().SetPrinterQuestion([this, pdf, accept](QPrinter& printer) {
      asked_ = true;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      return accept;
    });
  }

  SimulatorOnTcp device_{sim::DeviceKind::Heat};
  AppHarness h_;
  QString title_;
  bool asked_ = false;
};

TEST_F(ChartPrinting, CancellingThePrintDialogPrintsNothingAndLeavesTheCursor) {
  const fs::path pdf = h_.Dir() / "chart.pdf";
  AnswerPrintDialog(pdf, false);
  h_.Click(ctl::Button2);
  EXPECT_TRUE(asked_);
  EXPECT_FALSE(fs::exists(pdf));
  // A cancelled print must still restore the cursor it overrode.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(h_.Window().windowTitle(), title_);
}

TEST_F(ChartPrinting, ThePrintedPageCarriesTheChartsActiveSeries) {
  const fs::path pdf = h_.Dir() / "chart.pdf";
  AnswerPrintDialog(pdf, true);
  h_.Click(ctl::Button2);
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = PdfText(pdf.string());
  // The legend names the series active at start ("Tн", "T21"), not the others.
  EXPECT_NE(text.find("Tн"), std::string::npos) << text;
  EXPECT_NE(text.find("T21"), std::string::npos) << text;
  EXPECT_EQ(text.find("Klap"), std::string::npos) << text;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(h_.Window().windowTitle(), title_);
}

TEST_F(ChartPrinting, APrinterThatRefusesTheJobIsReportedAndTheCursorComesBack) {
  // The "missing" directory is never created, so the PDF cannot be written and the printer refuses
  // the job.
  AnswerPrintDialog(h_.Dir() / "missing" / "chart.pdf", true);
  h_.Click(ctl::Button2);
  const std::string title = h_.Window().windowTitle().toStdString();
  EXPECT_NE(title.find("| Ошибка: "), std::string::npos) << title;
  EXPECT_NE(title.find("принтер не принял задание печати графика"), std::string::npos) << title;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vudero::testing
