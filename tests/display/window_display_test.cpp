// SPDX-License-Identifier: Apache-2.0
// The display on the real main window: the pass reaches the widgets, the
// edits come back unchanged, archive views hide columns and keep the
// selection, the scheme picture and the system buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <sstream>
#include <stdexcept>

#include "app/display/display_binder.h"
#include "app/display/named_controls.h"
#include "app/display/trend_chart.h"
#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/main_pages.h"
#include "display_fixture.h"
#include "ops/config_encoder.h"
#include "test_application.h"

namespace vudero::testing {
namespace {

// Hands back the application from the test helper. Every fixture calls it first, so later widget
// code can assume a QApplication is there.
QApplication& App() { return testing::TestApplication(); }

// Constructed first, so the application exists before any widget.
struct WithApplication {
  // Called only for its side effect; the returned reference is dropped.
  WithApplication() { App(); }
};

// Base classes are built in the order they are listed, then the members in their declared order.
// So the application exists before Fixture, the temporary folder and the window are built.
struct WindowFixture : WithApplication, Fixture {
  // The temporary folder's path is where scheme pictures are looked up.
  // SchemePictureLoadsOnceAndABadFileIsReported copies its pictures into that folder.
  WindowFixture() { display = new WindowDisplay(&window, window.Pages()->Views(), dir.path().toStdString()); }
  // One display pass over the fixture's images, settings and inputs. Tests change the
  // configuration through Config() or change inputs, then call Pass again to see the change reach
  // the widgets.
  void Pass() { display->ChSys(*images, settings, inputs.extraDecimals, inputs.cyclicReading); }
  // The widget of a registered name. A missing one (or one of another
  // type) fails the test here, naming the control, instead of crashing on
  // a null pointer further on.
  template <typename T = QWidget>
  T* W(const ControlName& name) {
    // findChild searches all descendants of the window. It yields null both when no object has
    // that name and when the object is not a T.
    T* widget = window.findChild<T*>(ui::ObjectName(name));
    if (!widget) {
      std::ostringstream what;
      what << "no widget " << name << " of the expected type on the window";
      throw std::runtime_error(what.str());
    }
    return widget;
  }

  // QTemporaryDir removes its folder when the fixture is destroyed, so files copied into it do not
  // outlive the test.
  QTemporaryDir dir;
  TFormCfg window;
  // Set in the constructor. Tests reach the pass, the chart, the archive views, the hooks and the
  // binder through it.
  WindowDisplay* display;
};

TEST(WindowDisplayTest, PassReachesTheNamedWidgets) {
  WindowFixture f;
  f.Config()
      .U16(addr::SchemeCode, 1)
      .F(addr::FlowG1Vol, 150.126f)
      .U16(addr::Du1Size, 40)
      .U16(addr::BaudIndex, 3)
      .U16(addr::ChannelMask, 1 << 6);
  f.Pass();
  // 150.126 reaches both edits rounded to two decimals, as "150.13".
  EXPECT_EQ(f.W<QLineEdit>(ctl::LabeledEditG1v)->text(), "150.13");
  EXPECT_EQ(f.W<QLineEdit>(ctl::EditG1v)->text(), "150.13");
  EXPECT_EQ(f.W<QComboBox>(ctl::Shema)->currentIndex(), 1);
  EXPECT_EQ(f.W<QComboBox>(ctl::Du1)->currentText(), "40");
  EXPECT_EQ(f.W<QComboBox>(ctl::CB_Baud)->currentText(), "38400");
  // ChannelMask 1 << 6 is 64. With that bit alone, G1's box is checked and T1's is not.
  EXPECT_TRUE(f.W<QCheckBox>(ctl::CheckBoxG1)->isChecked());
  EXPECT_FALSE(f.W<QCheckBox>(ctl::CheckBoxT1)->isChecked());
  // Under scheme code 1 the second diameter's panel is hidden and the first one's is shown.
  EXPECT_TRUE(f.W(ctl::PanelDu2)->isHidden());
  EXPECT_FALSE(f.W(ctl::PanelDu1)->isHidden());
  EXPECT_EQ(f.W<QLabel>(ctl::RxLabelTitulSxema)->text(), "Система\n«ПОДАЧА»");
  EXPECT_TRUE(f.W<QLabel>(ctl::LabelRasxod1)->text().endsWith(" м3/ч"));
  EXPECT_FALSE(f.W(ctl::PageControl1)->isHidden());

  // With both clock arguments zero, the next pass hides PageControl1, which the pass above left
  // visible.
  f.Config().Clock(0, 0);
  f.Pass();
  EXPECT_TRUE(f.W(ctl::PageControl1)->isHidden());
}

TEST(WindowDisplayTest, ExportRunsOnlyWithDeviceDataAndItsTextsReachTheWindow) {
  WindowFixture f;
  bool exported = false;
  // The hook changes the state it is given. The text it writes must appear on the widget, so the
  // hook runs before the state reaches the window.
  f.display->SetExportHook([&](DisplayState& state) {
    exported = true;
    state.controls[ctl::LabeledEditTnar].text = "7.5";
  });
  // A first clock argument of 0 does not trigger the export; 0x01 below does.
  f.Config().Clock(0, 0x05);
  f.Pass();
  EXPECT_FALSE(exported);
  f.Config().Clock(0x01, 0x05);
  f.Pass();
  EXPECT_TRUE(exported);
  EXPECT_EQ(f.W<QLineEdit>(ctl::LabeledEditTnar)->text(), "7.5");
}

TEST(WindowDisplayTest, CollectedEditsEncodeBackToTheSameImage) {
  WindowFixture f;
  f.Config()
      .U16(addr::SchemeCode, 5)
      .U16(addr::Du1Size, 50)
      .U16(addr::Du2Size, 300)
      .F(addr::G1MaxFlow, 60)
      .F(addr::G2MaxFlow, 1200)
      .F(addr::G1UMin, 2.5f)
      .F(addr::Ki1, 0.1f)
      .F(addr::T1Set, 95.5f)
      .F(addr::P3Set, 0.25f)
      .U16(addr::PressureRange, 0x1404)
      .U8(addr::EnergyCoefM1, 0x61)
      .U8(addr::EnergyCoefM2, 0x3F)
      .U16(addr::StopMask, 0x0841)
      .U16(addr::RegistrationMask, 0x0FFF)
      .U16(addr::ChannelMask, 0x02FF)
      .U8(addr::SensorType, 2)
      .U8(addr::G2Mode, 1)
      .U16(addr::BaudIndex, 2)
      .U16(addr::DTMin10, 30)
      .U16(addr::VerificationTime, 1);
  f.Pass();
  // Copied before encoding, because EncodeConfig writes into configImage in place.
  const auto before = f.images->configImage;
  // The widgets are read back and encoded over the same image. Any field lost between display and
  // collection shows up as a differing byte, named by its index.
  EncodeConfig(f.display->CollectEdits(), f.images->configImage);
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(f.images->configImage[k], before[k]) << "image byte " << k;
  }
}

TEST(WindowDisplayTest, UserEditReachesTheImageThroughTheWriter) {
  WindowFixture f;
  f.Pass();
  f.W<QLineEdit>(ctl::RxSpinEditG1max)->setText("16");
  // Index 3 of the diameter list shows "50".
  f.W<QComboBox>(ctl::Du1)->setCurrentIndex(3);  // "50"
  EncodeConfig(f.display->CollectEdits(), f.images->configImage);
  const ConfigBlock c = DecodeConfig(f.images->configImage);
  EXPECT_EQ(c.g1MaxFlow, 16.0f);
  // The low byte 0x32 is 50, the picked diameter; the raw value also has its top bit set.
  EXPECT_EQ(static_cast<std::uint16_t>(c.du1Size), 0x8032);
}

TEST(WindowDisplayTest, PickedDiameterBringsItsMaximumFlow) {
  WindowFixture f;
  f.Pass();
  const struct {
    ControlName combo;
    int item;
    ControlName gmaxEdit;
    const char* gmax;
  } picks[] = {{ctl::Du1, 0, ctl::RxSpinEditG1max, "6"},
               {ctl::Du1, 6, ctl::RxSpinEditG1max, "600"},
               {ctl::Du2, 7, ctl::RxSpinEditG2max, "1200"}};
  for (const auto& p : picks) {
    auto* combo = f.W<QComboBox>(p.combo);
    combo->setCurrentIndex(p.item);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks. The test
    // emits it itself to stand in for the user's choice.
    emit combo->activated(p.item);
    EXPECT_EQ(f.W<QLineEdit>(p.gmaxEdit)->text(), p.gmax) << p.combo.name << " " << p.item;
  }
}

TEST(WindowDisplayTest, FlowmeterHidesArchiveColumnsAndSwitchesSeries) {
  WindowFixture f;
  // Version code 120 makes the pass treat the device as a flowmeter, which hides the Q column and
  // the T2 series.
  f.Config().U16(addr::VersionCode, 120).U32(addr::HourCount, 5);
  f.Pass();
  QTableView* hours = f.display->ArchiveView(0);
  ASSERT_NE(hours, nullptr);
  EXPECT_EQ(hours->objectName(), "StringGridArhHour");
  EXPECT_EQ(hours->model()->headerData(2, Qt::Horizontal).toString(), "Q");
  EXPECT_TRUE(hours->isColumnHidden(2));   // Q
  EXPECT_TRUE(hours->isColumnHidden(8));   // Т2 on variant Э
  EXPECT_FALSE(hours->isColumnHidden(3));  // V1
  // The single-read archive view holds 1536 rows, whatever HourCount says.
  EXPECT_EQ(hours->model()->rowCount(), 1536);
  EXPECT_FALSE(f.W<QCheckBox>(ctl::CheckBox2)->isChecked());
  EXPECT_FALSE(f.display->Chart()->Series("T2")->isVisible());
  EXPECT_TRUE(f.display->Chart()->Series("Tн")->isVisible());
  EXPECT_EQ(f.display->Chart()->Series("Tн")->count(), 1);

  // The rows of a cycle show every column, Q in Gcal included.
  f.display->StartCycle();
  // After StartCycle, a pass with cyclic reading on shows the cycle's own rows instead of the
  // archive, and every column, Q included.
  f.display->ChSys(*f.images, f.settings, 0, true);
  EXPECT_EQ(hours->model()->headerData(2, Qt::Horizontal).toString(), "Q,Гкал");
  EXPECT_FALSE(hours->isColumnHidden(2));
  EXPECT_EQ(hours->model()->rowCount(), 2);
}

TEST(WindowDisplayTest, ArchiveSelectionSurvivesAnotherPass) {
  WindowFixture f;
  f.Config().U32(addr::HourCount, 5);
  f.Pass();
  QTableView* hours = f.display->ArchiveView(0);
  ASSERT_NE(hours, nullptr);
  hours->selectRow(3);
  f.Pass();
  ASSERT_EQ(hours->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(hours->selectionModel()->selectedRows().front().row(), 3);
}

TEST(WindowDisplayTest, ACycleAddsItsRowToTheViewWithoutResettingIt) {
  WindowFixture f;
  f.Config().U32(addr::HourCount, 5);
  f.inputs.cyclicReading = true;
  // Two passes run before the spies are attached, so only the three passes that follow are
  // counted.
  f.display->StartCycle();
  f.Pass();
  f.Pass();
  QTableView* hours = f.display->ArchiveView(0);
  ASSERT_NE(hours, nullptr);
  QAbstractItemModel* model = hours->model();
  hours->selectRow(0);
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  // Each cyclic pass must add one row through rowsInserted and never reset the model. A reset
  // would drop the selection made just above.
  for (int pass = 0; pass < 3; ++pass) f.Pass();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(inserted.count(), 3);
  // Row 0 is the first pass still; the last row is the empty one to come.
  ASSERT_EQ(model->rowCount(), 6);
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "0");
  EXPECT_EQ(model->data(model->index(4, 0)).toString(), "4");
  EXPECT_EQ(model->data(model->index(5, 0)).toString(), "");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Q,Гкал");
  ASSERT_EQ(hours->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(hours->selectionModel()->selectedRows().front().row(), 0);

  // A single read puts the archive back in place of the history.
  f.inputs.cyclicReading = false;
  f.Pass();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Q");
  EXPECT_EQ(model->rowCount(), f.display->State().archives.hour.cells.RowCount() - 1);
}

TEST(WindowDisplayTest, SchemePictureLoadsOnceAndABadFileIsReported) {
  WindowFixture f;
  QStringList messages;
  f.display->Binder().SetMessageSink([&](const QString& m) { messages << m; });
  // SCHEME_PICTURES names the folder of real pictures. Scheme code 3 looks for "3.jpg" in the
  // display's folder.
  QFile::copy(QString(SCHEME_PICTURES) + "/3.jpg", f.dir.filePath("3.jpg"));
  QFile bad(f.dir.filePath("4.jpg"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();

  f.Config().U16(addr::SchemeCode, 3);
  f.Pass();
  auto* picture = f.W<QLabel>(ctl::ImageTeploSxema);
  ASSERT_FALSE(picture->pixmap().isNull());
  // The cache key identifies the pixmap shown. An unchanged key below means the label was not
  // given a new picture.
  const qint64 shown = picture->pixmap().cacheKey();
  f.Config().U16(addr::SchemeCode, 7);  // no file: the old picture stays, no message
  f.Pass();
  EXPECT_EQ(picture->pixmap().cacheKey(), shown);
  EXPECT_TRUE(messages.isEmpty());
  // "4.jpg" exists but holds text. The pass reports it once through the message sink and leaves
  // the previous picture in place.
  f.Config().U16(addr::SchemeCode, 4);
  f.Pass();
  EXPECT_EQ(messages, QStringList{"Невозможно открыть файл рисунка схемы"});
  EXPECT_EQ(picture->pixmap().cacheKey(), shown);
}

TEST(WindowDisplayTest, SystemButtonsKeepEditsAndShowEachSystem) {
  WindowFixture f;
  for (int s = 0; s < 8; ++s) {
    // Each of the eight systems gets its own flow, 1.5 + s, and serial number, 500 + s, so the
    // value shown identifies the system.
    f.IndicatorSystem(s, [&](ConfigWriter& w) {
      w.F(addr::FlowG1Vol, 1.5f + static_cast<float>(s)).U32(addr::SerialNumber, 500u + static_cast<unsigned>(s));
    });
  }
  f.Pass();
  EXPECT_FALSE(f.W(ctl::PanelKontur)->isHidden());
  EXPECT_EQ(f.W<QLineEdit>(ctl::LabeledEditG1v)->text(), "1.5");
  // Picking system 5 shows 1.5 + 5 = 6.5 and serial 500 + 5 = 505.
  ASSERT_TRUE(f.display->RadioButtonS0Click(*f.images, f.settings, 5, 0, false));
  EXPECT_EQ(f.W<QLineEdit>(ctl::LabeledEditG1v)->text(), "6.5");
  EXPECT_EQ(f.W<QLineEdit>(ctl::LabeledEditZavNum)->text(), "505");
  EXPECT_TRUE(f.W<QRadioButton>(ctl::RadioButtonS5)->isChecked());
  EXPECT_EQ(f.display->Chart()->Series("Tн")->count(), 0);  // only system 1 feeds the chart

  // An edit that cannot be collected blocks the switch. The click returns false, names the field
  // through EditRejected and leaves selectedSystem at 5.
  f.W<QLineEdit>(ctl::RxSpinEditG1max)->setText("abc");
  QString rejected;
  // Connected before the click, because the signal is emitted while the click runs.
  QObject::connect(f.display, &WindowDisplay::EditRejected, [&](const QString& m) { rejected = m; });
  EXPECT_FALSE(f.display->RadioButtonS0Click(*f.images, f.settings, 2, 0, false));
  EXPECT_TRUE(rejected.contains("«G1max, м3/час»")) << rejected.toStdString();
  EXPECT_EQ(f.images->selectedSystem, 5);
}

}  // namespace
}  // namespace vudero::testing
