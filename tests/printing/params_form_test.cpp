// SPDX-License-Identifier: Apache-2.0
// The printed parameters form: composed from the display state, painted on
// an A4 PDF offscreen and read back as text.

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "../reports/export_fixture.h"
#include "../reports/file_size_limit.h"
#include "display/display_pass.h"
#include "display/print_form.h"
#include "model/config_block.h"
#include "pdf_text.h"
#include "printing/params_form.h"
#include "printing/params_form_painter.h"
#include "reports/data_files.h"
#include "sim/sim_device.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::PdfText;
using testing::PrintedWith;

// Qt needs a QGuiApplication before painting a PDF, so one is created on first use and kept for
// the whole run. argc and argv are static because Qt keeps references to them.
QGuiApplication& GuiApp() {
  static int argc = 1;
  static char name[] = "printing_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

class ParamsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiApp();
    // Each test gets its own scratch folder, which TearDown removes.
    dir_ = testing::ScratchDir("vudero-print-");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The simulator's memory of a device, opened as its data file, and one
  // display pass over it into `state`.
  void ShowSimulated(sim::DeviceKind kind, int scheme) {
    sim::DeviceSetup setup;
    setup.kind = kind;
    setup.scheme = scheme;
    // The fixed seed keeps the simulated values the same from run to run.
    setup.seed = 7;
    const std::unique_ptr<sim::SimDevice> device = sim::MakeDevice(setup);
    device->Refresh();
    const std::vector<std::uint8_t> bytes = device->SavedImage();
    const std::string file = (dir_ / "device.qvd").string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // images_ is replaced on every call, but `state` is kept. A second call's display pass must
    // therefore clear what the first one showed.
    images_ = std::make_unique<DeviceImages>();
    ASSERT_TRUE(LoadDataFile(file, *images_).loaded);
    RunDisplayPass(*images_, DisplaySettings{}, DisplayInputs{}, state);
  }

  // The form of `state` as a PDF page, read back.
  std::string PrintedText() {
    const std::string pdf = (dir_ / "form.pdf").string();
    // An empty message means the PDF was written.
    EXPECT_EQ(WriteParamsFormPdf(pdf, ComposeParamsForm(state)), "");
    return PdfText(pdf);
  }

  fs::path dir_;
  std::unique_ptr<DeviceImages> images_;
  // The form starts from the state before any read, which is what the first test prints.
  DisplayState state = InitialDisplayState();
};

std::size_t LineCount(const ParamsForm& form) {
  std::size_t n = 0;
  for (const ParamsFormGroup& g : form.groups) n += g.lines.size();
  return n;
}

TEST_F(ParamsFormTest, BeforeAnyReadTheTitleHasNoTimeAndEveryValueIsADash) {
  const ParamsForm form = ComposeParamsForm(state);
  EXPECT_EQ(form.title, "Параметры прибора");
  // With nothing read, every one of the 60 lines prints a dash.
  EXPECT_EQ(LineCount(form), 60u);
  const std::string text = PrintedText();
  EXPECT_NE(text.find("Параметры прибора"), std::string::npos) << text;
  // Without a read there is no time, so the title has no " на" suffix.
  EXPECT_EQ(text.find("Параметры прибора на"), std::string::npos) << text;
  for (const ParamsFormGroup& g : form.groups) {
    EXPECT_NE(text.find(g.heading), std::string::npos) << g.heading;
    for (const ParamsFormLine& l : g.lines) EXPECT_TRUE(PrintedWith(text, l.caption, "-"));
  }
}

TEST_F(ParamsFormTest, HeatMeterPrintsItsValuesAsTheWindowShowsThem) {
  ShowSimulated(sim::DeviceKind::Heat, -1);
  const std::string text = PrintedText();
  // After a read, the title carries the read time as the window's GroupBox20 shows it.
  EXPECT_NE(text.find("Параметры прибора на " + std::string(state.Text(ctl::GroupBox20))), std::string::npos) << text;
  const struct {
    const char* caption;
    ControlName shown;
  } values[] = {{"Заводской номер прибора №", ctl::LabeledEditZavNum},
                {"Схема", ctl::Shema},
                {"Ду1, мм", ctl::Du1},
                {"Режим G", ctl::ComboBoxModeG},
                {"Интегратор V1, м3", ctl::LabeledEditV1},
                {"G2, т/час", ctl::LabeledEditG2},
                {"Тип ТСП", ctl::TemperatureK0},
                {"T1, °C", ctl::LabeledEditT1},
                {"P1 изм., МПа", ctl::LabeledEditP1},
                {"Q, Гкал", ctl::LabeledEditQ2},
                {"Коды ошибок", ctl::Errors}};
  for (const auto& v : values) {
    const std::string shown(state.Text(v.shown));
    ASSERT_FALSE(shown.empty()) << v.caption;
    EXPECT_TRUE(PrintedWith(text, v.caption, shown));
  }
  // The serial is also checked against the decoded configuration, not only against the display.
  EXPECT_TRUE(
      PrintedWith(text, "Заводской номер прибора №", std::to_string(DecodeConfig(images_->configImage).serialNumber)));
}

TEST_F(ParamsFormTest, ADeviceWithoutChannelTwoDashesAllElevenValuesAfterOneThatHadThem) {
  ShowSimulated(sim::DeviceKind::Heat, -1);
  ASSERT_TRUE(state.IsVisible(ctl::PanelDu2));
  ASSERT_TRUE(PrintedWith(PrintedText(), "Ду2, мм", std::string(state.Text(ctl::Du2))));

  // The same state is reused from the two-channel read, so each channel-two value must turn back
  // into a dash.
  ShowSimulated(sim::DeviceKind::Heat, 1);  // «ПОДАЧА»: one channel
  ASSERT_FALSE(state.IsVisible(ctl::PanelDu2));
  const std::string text = PrintedText();
  // Group 2 is the channel-two group this test checks, and it has 11 lines.
  const print::FormGroup& channel2 = print::FormGroups()[2];
  ASSERT_EQ(channel2.lines.size(), 11u);
  for (const print::FormLine& line : channel2.lines) {
    EXPECT_EQ(state.PrintText(line.label), "-") << line.caption;
    EXPECT_TRUE(PrintedWith(text, std::string(line.caption), "-"));
  }
}

TEST_F(ParamsFormTest, DisabledLabelsAreNotPrinted) {
  ShowSimulated(sim::DeviceKind::FlowE, -1);
  const std::string text = PrintedText();
  // Labels disabled for the flowmeter are left out of the page entirely, not dashed.
  for (const char* absent : {"Канал 2", "Ду2, мм", "Q, Гкал", "W, МВт", "T1-T2, °C", "P2 изм., МПа"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  EXPECT_TRUE(PrintedWith(text, "Ду1, мм", std::string(state.Text(ctl::Du1))));

  // A value whose caption label alone is disabled is printed without it.
  state.printEnabled.insert_or_assign(std::string(ctl::QRLabelP2maxCap.name), false);
  state.printEnabled.insert_or_assign(std::string(ctl::QRLabelP2max.name), true);
  const ParamsForm form = ComposeParamsForm(state);
  bool found = false;
  for (const ParamsFormGroup& g : form.groups) {
    for (const ParamsFormLine& l : g.lines) {
      if (l.value == state.PrintText(ctl::QRLabelP2max) && l.caption.empty()) found = true;
      EXPECT_NE(l.caption, "P2max, МПа");
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(ParamsFormTest, AFileThatCannotBeWrittenIsReported) {
  // The message has the form "could not write <path>: " plus the system's error text. /dev/full
  // opens fine but fails on write.
  const std::pair<std::string, const char*> cases[] = {
      {(dir_ / "missing" / "form.pdf").string(), "No such file or directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& [pdf, why] : cases) {
    EXPECT_EQ(WriteParamsFormPdf(pdf, ComposeParamsForm(state)), "could not write " + pdf + ": " + why);
  }
  // A failed write must not create the missing parent folder.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// A form printed over an earlier PDF on a full disk: the earlier one stays
// whole and no cut-off piece of the new one is left.
TEST_F(ParamsFormTest, AFullDiskKeepsThePreviousPdf) {
  ShowSimulated(sim::DeviceKind::Heat, 3);
  const std::string pdf = (dir_ / "form.pdf").string();
  ASSERT_EQ(WriteParamsFormPdf(pdf, ComposeParamsForm(state)), "");
  const std::string previous = testing::ReadFileBytes(pdf);
  state.controls[ctl::LabeledEditZavNum].text = "99999";
  {
    // The file size limit is a third of the earlier PDF, so the new write fails partway. The limit
    // ends with this scope, before the file is read back.
    testing::FileSizeLimit diskFull(previous.size() / 3);
    EXPECT_EQ(WriteParamsFormPdf(pdf, ComposeParamsForm(state)), "could not write " + pdf + ": File too large");
  }
  // The earlier PDF must still be intact byte for byte.
  EXPECT_TRUE(testing::ReadFileBytes(pdf) == previous) << "the previous PDF was changed";
  // Exactly two entries means no partial or temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
            2);  // device.qvd, form.pdf
}

}  // namespace
}  // namespace vudero
