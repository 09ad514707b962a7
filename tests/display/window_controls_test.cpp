// SPDX-License-Identifier: Apache-2.0
// Every window control of the registry exists in the built main window
// with its kind, so does every control of each dialog's table in its
// dialog, and display passes over the simulator's devices write only
// registered names, all of which the binder finds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/display/display_binder.h"
#include "app/display/named_controls.h"
#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/form_com_port.h"
#include "app/form_connect.h"
#include "app/form_report_params.h"
#include "app/main_pages.h"
#include "app/pages/service_page.h"
#include "app/select_read_mode.h"
#include "display/display_pass.h"
#include "model/control_names.h"
#include "model/dialog_control_names.h"
#include "reports/data_files.h"
#include "settings/access.h"
#include "sim/sim_device.h"
#include "test_application.h"

namespace vudero {
namespace {

// Each test calls this before building any widget, so the single QApplication exists first.
QApplication& App() { return testing::TestApplication(); }

template <typename T>
bool Is(QObject* o) {
  // qobject_cast gives null when the object is not a T.
  return qobject_cast<T*>(o) != nullptr;
}

// The widget class each kind is built as; a form without pages has none.
bool HasKind(QObject* o, ControlKind kind, const MainPages* pages) {
  switch (kind) {
    case ControlKind::Window:
      return Is<QMainWindow>(o);
    case ControlKind::Timer:
      return Is<QTimer>(o);
    case ControlKind::Menu:
      return Is<QMenu>(o);
    case ControlKind::Action:
      return Is<QAction>(o);
    case ControlKind::PageControl:
      return Is<QTabWidget>(o);
    case ControlKind::Page:
      // A page must be a widget held by the page control. With no pages object, as for dialogs,
      // nothing counts as a page.
      return pages && Is<QWidget>(o) && pages->indexOf(qobject_cast<QWidget*>(o)) >= 0;
    case ControlKind::Panel:
      // QLabel and scroll areas are also QFrame subclasses. They are excluded, so a panel must be
      // a plain frame.
      return Is<QFrame>(o) && !Is<QLabel>(o) && !Is<QAbstractScrollArea>(o);
    case ControlKind::GroupBox:
      return Is<QGroupBox>(o);
    case ControlKind::Label:
      return Is<QLabel>(o);
    case ControlKind::LineEdit:
      return Is<QLineEdit>(o);
    case ControlKind::Combo:
      return Is<QComboBox>(o);
    case ControlKind::CheckBox:
      return Is<QCheckBox>(o);
    case ControlKind::Radio:
      return Is<QRadioButton>(o);
    case ControlKind::Button:
      return Is<QPushButton>(o);
    case ControlKind::Memo:
      return Is<QPlainTextEdit>(o);
    case ControlKind::ProgressBar:
      return Is<QProgressBar>(o);
    case ControlKind::Grid:
      return Is<QTableWidget>(o);
    case ControlKind::Table:
      // QTableWidget derives from QTableView, so excluding it keeps Grid and Table from matching
      // the same widget.
      return Is<QTableView>(o) && !Is<QTableWidget>(o);
    case ControlKind::Chart:
      return Is<QGraphicsView>(o);
    case ControlKind::AboutLabel:
    case ControlKind::PrintLabel:
      return false;  // not parts of the main window
    case ControlKind::Dialog:
      return Is<QDialog>(o);
    case ControlKind::SpinBox:
      return Is<QSpinBox>(o);
    case ControlKind::Slider:
      return Is<QSlider>(o);
    case ControlKind::Tree:
      return Is<QTreeWidget>(o);
    case ControlKind::ListBox:
      return Is<QListWidget>(o);
  }
  // Reached only for a value outside the listed kinds.
  return false;
}

// Whether `key` names a registered control the pass may write into the
// state: a window control or an About box label, or a cell of a grid.
bool IsWritableKey(const std::string& key) {
  // A grid cell key has the form Name[...]. Without a bracket, substr(0, npos) takes the whole
  // key.
  const auto open = key.find('[');
  const auto name = FindControlName(std::string_view(key).substr(0, open));
  if (!name) return false;
  // A bracketed key is accepted only when its name is a grid.
  if (open != std::string::npos) return name->kind == ControlKind::Grid;
  // Print labels belong in the print maps. In the control maps they count as wrong keys.
  return name->kind != ControlKind::PrintLabel;
}

bool IsPrintLabel(const std::string& key) {
  // Looked up whole, so a cell suffix makes the key fail.
  const auto name = FindControlName(key);
  return name && name->kind == ControlKind::PrintLabel;
}

// The controls of `table` that `form` (itself included) lacks, holds more
// than once or holds as another kind; the labels of other forms are skipped.
template <typename Table>
std::vector<std::string> MismatchedControls(QObject& form, const Table& table, const MainPages* pages) {
  std::vector<std::string> wrong;
  for (const ControlName& c : table) {
    // Names that are not window controls, such as labels of other forms, are not looked for.
    if (!c.InWindow()) continue;
    const QString name = ui::ObjectName(c);
    // findChildren searches all descendants but not the form itself. Hence the next line, for a
    // table entry naming the form.
    QList<QObject*> found = form.findChildren<QObject*>(name);
    if (form.objectName() == name) found << &form;
    // Zero finds means the control is missing. Two or more means the name is ambiguous; both are
    // reported with the count.
    if (found.size() != 1) {
      wrong.push_back(std::string(c.name) + ": found " + std::to_string(found.size()));
    } else if (!HasKind(found.front(), c.kind, pages)) {
      wrong.push_back(std::string(c.name) + ": another kind (" + found.front()->metaObject()->className() + ")");
    }
  }
  return wrong;
}

TEST(WindowControls, EveryRegisteredControlIsInTheWindowOnceWithItsKind) {
  App();
  TFormCfg window;
  const std::vector<std::string> wrong = MismatchedControls(window, kControlTable, window.Pages());
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(WindowControls, EveryControlOfEachDialogIsInItsDialogOnceWithItsKind) {
  App();
  const AccessConfig access;
  TFormConnect connect(access);
  std::vector<std::string> wrong = MismatchedControls(connect, kConnectDialogControls, nullptr);
  EXPECT_TRUE(wrong.empty()) << "connection dialog: " << ::testing::PrintToString(wrong);
  TSelectReadMode span;
  wrong = MismatchedControls(span, kSpanDialogControls, nullptr);
  EXPECT_TRUE(wrong.empty()) << "span dialog: " << ::testing::PrintToString(wrong);
  TFormReportParams reportParams;
  wrong = MismatchedControls(reportParams, kReportParamsDialogControls, nullptr);
  EXPECT_TRUE(wrong.empty()) << "report parameters dialog: " << ::testing::PrintToString(wrong);
  // The device list gets a source that returns an empty tree, so no real devices are needed to
  // build it.
  TFormComPort devices(nullptr, [] { return DeviceTree{}; });
  wrong = MismatchedControls(devices, kDeviceListControls, nullptr);
  EXPECT_TRUE(wrong.empty()) << "device list: " << ::testing::PrintToString(wrong);
  TAboutBox about;
  wrong = MismatchedControls(about, kAboutBoxControls, nullptr);
  EXPECT_TRUE(wrong.empty()) << "About window: " << ::testing::PrintToString(wrong);
}

// The simulator's memory of one device, opened as the program opens its data file.
std::unique_ptr<DeviceImages> SimulatedImages(sim::DeviceKind kind, const QTemporaryDir& dir) {
  sim::DeviceSetup setup;
  setup.kind = kind;
  // A fixed seed and system count make the simulated images the same on every run.
  setup.systems = 3;
  setup.seed = 7;
  const std::unique_ptr<sim::SimDevice> device = sim::MakeDevice(setup);
  // The device is refreshed before its image is saved, so the file holds filled-in data.
  device->Refresh();
  const std::vector<std::uint8_t> bytes = device->SavedImage();
  // The file name's extension depends on the device kind: .bin for the indicator, .qvd otherwise.
  const std::string file = dir.filePath(kind == sim::DeviceKind::Indicator ? "device.bin" : "device.qvd").toStdString();
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadDataFile reads it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto images = std::make_unique<DeviceImages>();
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(LoadDataFile(file, *images).loaded) << file;
  return images;
}

TEST(WindowControls, PassesOverSimulatedDevicesWriteOnlyRegisteredNamesTheWindowHas) {
  App();
  const struct {
    sim::DeviceKind kind;
    const char* name;
  } devices[] = {{sim::DeviceKind::Heat, "heat meter"},
                 {sim::DeviceKind::FlowE, "flowmeter Э"},
                 {sim::DeviceKind::FlowP, "flowmeter П"},
                 {sim::DeviceKind::Indicator, "indicator"}};
  for (const auto& d : devices) {
    SCOPED_TRACE(d.name);
    QTemporaryDir dir;
    std::unique_ptr<DeviceImages> images = SimulatedImages(d.kind, dir);
    TFormCfg window;
    WindowDisplay display(&window, window.Pages()->Views(), dir.path().toStdString());
    DisplaySettings settings;
    // Address 65 puts the indicator on PanelRead2, and the meters use 1 and PanelRead.
    settings.networkAddress = d.kind == sim::DeviceKind::Indicator ? 65 : 1;
    // Once on the service page (calibration rows) and once in a cycle
    // (history rows), then the plain pass with archives.
    window.Pages()->setCurrentWidget(window.Pages()->service());
    display.ChSys(*images, settings, 0, false);
    display.ChSys(*images, settings, 3, true);
    display.ChSys(*images, settings, 0, false);
    if (d.kind == sim::DeviceKind::Indicator) display.RadioButtonS0Click(*images, settings, 2, 0, false);

    const DisplayState& state = display.State();
    ASSERT_TRUE(state.hasDeviceData);
    // Every key the passes left in the control and enabled maps must be a registered window or
    // About box name, or a grid cell.
    for (const auto& [key, value] : state.controls) EXPECT_TRUE(IsWritableKey(key)) << key;
    for (const auto& [key, on] : state.enabled) EXPECT_TRUE(IsWritableKey(key)) << key;
    for (const auto& [key, value] : state.printLabels) EXPECT_TRUE(IsPrintLabel(key)) << key;
    for (const auto& [key, on] : state.printEnabled) EXPECT_TRUE(IsPrintLabel(key)) << key;
    // Missing lists names the binder could not find in the window. It must be empty for all four
    // devices.
    EXPECT_TRUE(display.Binder().Missing().empty()) << ::testing::PrintToString(display.Binder().Missing());
  }
}

TEST(WindowControls, AControlTheWindowLacksIsReportedNotSkipped) {
  App();
  QTemporaryDir dir;
  TFormCfg window;
  WindowDisplay display(&window, window.Pages()->Views(), dir.path().toStdString());
  // Removing the line edit from the built window makes a registered name that the binder can no
  // longer find.
  delete window.findChild<QLineEdit*>(ui::ObjectName(ctl::LabeledEditQ));
  DisplayState state = InitialDisplayState();
  state.controls[ctl::LabeledEditQ].text = "1";
  // Label5 has no widget in the main window but is a registered name. It must not be reported.
  state.controls[ctl::Label5].text = "kept for the About box";
  // An unregistered key with a default value.
  state.controls.try_emplace("NoSuchControl");
  display.Binder().Apply(state);
  // Both the deleted control and the unknown name are reported, in this order, rather than skipped
  // silently.
  EXPECT_EQ(display.Binder().Missing(), (std::vector<std::string>{"LabeledEditQ", "NoSuchControl"}));
}

}  // namespace
}  // namespace vudero
