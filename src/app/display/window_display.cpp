// SPDX-License-Identifier: Apache-2.0
#include "app/display/window_display.h"

#include <QDateTime>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>

#include "app/display/archive_table_model.h"
#include "app/display/display_binder.h"
#include "app/display/trend_chart.h"
#include "display/calibration_grid.h"
#include "display/cycle_history.h"
#include "display/display_pass.h"
#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {

// The binder is built over the window's named controls, and the initial state is applied at once,
// so the widgets show it before any pass runs; `state_` is declared before `binder_`, so it is
// already set here.
WindowDisplay::WindowDisplay(QWidget* window, WindowViews views, std::string dataDir)
    : QObject(window),
      views_(views),
      dataDir_(std::move(dataDir)),
      state_(InitialDisplayState()),
      binder_(std::make_unique<DisplayBinder>(window)) {
  binder_->Apply(state_);
}

WindowDisplay::~WindowDisplay() = default;

// `table` indexes `views_.archives` directly (0 to 3), and a slot the pages never filled gives
// nullptr.
QTableView* WindowDisplay::ArchiveView(int table) const { return views_.archives[static_cast<std::size_t>(table)]; }

// The window's own inputs are gathered first, then the kept edits, then the pass. The export hook
// runs before `Apply` so that the running times it writes into the controls reach the widgets in
// this same pass.
const DisplayState& WindowDisplay::ChSys(DeviceImages& images, const DisplaySettings& settings, int extraDecimals,
                                         bool cycleMode) {
  DisplayInputs inputs;
  inputs.extraDecimals = extraDecimals;
  inputs.cyclicReading = cycleMode;
  inputs.servicePageActive = ServicePageActive();
  inputs.calibrationMode = CalibrationMode();
  // When there is no verification panel, the input keeps its default from `DisplayInputs`.
  if (views_.verification) inputs.verificationPanelVisible = !views_.verification->isHidden();
  // Whole seconds since midnight on the PC clock, e.g. 13:05:07.500 gives 47107.
  inputs.pcSecondsOfDay = QTime::currentTime().msecsSinceStartOfDay() / 1000;
  inputs.pcDateTime = QDateTime::currentMSecsSinceEpoch();

  // The calibration reference cells are typed by the user; keep them.
  const std::string calibrationCell = std::string(kCalibrationGrid.name) + "[";
  // `rfind(prefix, 0) == 0` is a starts-with test on the control key. `try_emplace` adds the
  // control when the state lacks it and replaces only its text, leaving its other fields as they
  // were.
  for (const auto& [key, value] : binder_->CollectEdits()) {
    if (key.rfind(calibrationCell, 0) == 0) state_.controls.try_emplace(key).first->second.text = value.text;
  }

  RunDisplayPass(images, settings, inputs, state_);
  if (state_.exportNow && export_) export_(state_);
  binder_->Apply(state_);
  binder_->ShowSchemePicture(dataDir_, state_.schemePicture);
  RefreshTables();
  return state_;
}

bool WindowDisplay::RadioButtonS0Click(DeviceImages& images, const DisplaySettings& settings, int system,
                                       int extraDecimals, bool cycleMode) {
  // `system` counts from zero, while the switch takes the one-based number as text, so 0 becomes
  // "1".
  const SystemSwitch result = vudero::SwitchSystem(images, CollectEdits(), std::to_string(system + 1));
  // On failure nothing runs after the signal, so `state_` and the widgets keep what they showed.
  if (!result.switched) {
    emit EditRejected(QString::fromStdString(result.error));
    return false;
  }
  ChSys(images, settings, extraDecimals, cycleMode);
  return true;
}

bool WindowDisplay::ServicePageActive() const {
  // True only when both pointers are set and the tab widget's current page is the service page.
  return views_.pages && views_.servicePage && views_.pages->currentWidget() == views_.servicePage;
}

int WindowDisplay::CalibrationMode() const {
  int selected = 0;
  // Every button is checked in turn; a missing one, or one that is not a radio button, is skipped.
  // If several are checked, the highest mode wins.
  for (int mode = 1; mode <= kCalibrationModes; ++mode) {
    const auto* button =
        qobject_cast<QRadioButton*>(binder_->Widget(ctl::kCalibrationModeButtons[static_cast<std::size_t>(mode - 1)]));
    if (button && button->isChecked()) selected = mode;
  }
  return selected;
}

void WindowDisplay::CalibrationStep(ConfigImageBytes& image) {
  // Without the service page or collected samples there is nothing to compute, and `image` stays
  // untouched.
  if (!ServicePageActive() || !HasCalibrationSamples(state_)) return;
  // When no mode is selected (0), row 1 is used.
  const int row = CalibrationMode() == 0 ? 1 : CalibrationMode();
  const ControlValues edits = CollectEdits();
  // The reference comes from the edits as typed now, not from `state_`; a missing cell gives an
  // empty text.
  const ControlValue* cell = edits.FindCell(kCalibrationGrid, 2, row);
  const std::string reference = cell ? cell->text : std::string();
  vudero::CalibrationStep step;
  step.row = row;
  step.referenceText = reference;
  // G1max as the last pass showed it, before the controls are encoded.
  step.g1Max = ImageFloat(image.data(), kConfigSize, addr::G1MaxFlow);
  const std::optional<double> coefficient = ApplyCalibrationStep(image, step, CalibrationSamplesOfRow(state_, row));
  // The grid shows the step, and `Apply` pushes it to the widgets straight away rather than
  // waiting for the next pass.
  ShowCalibrationStep(state_, row, reference, coefficient);
  binder_->Apply(state_);
}

void WindowDisplay::StartCycle() {
  // The tables are refreshed at once so that the emptied history table and the cleared trend show
  // without waiting for a pass.
  StartCycleDisplay(state_);
  RefreshTables();
}

ControlValues WindowDisplay::CollectEdits() const { return binder_->CollectEdits(); }

void WindowDisplay::RefreshTables() {
  const ArchiveRecordTable* records[3] = {&state_.archives.hour, &state_.archives.day, &state_.archives.month};
  // Views 0 to 2 take the hourly, daily and monthly records with their column visibility. View 3
  // takes the event texts with an empty list, just as a cleared list is used for cycle rows.
  for (std::size_t i = 0; i < 4; ++i) {
    ArchiveTableView* view = views_.archives[i];
    if (!view) continue;
    const TextTable* table = i < 3 ? &records[i]->cells : &state_.archives.events;
    std::vector<bool> visible;
    if (i < 3) visible.assign(records[i]->columnVisible.begin(), records[i]->columnVisible.end());
    // The rows of a cycle have columns of their own: show them all.
    if (i == 0 && state_.hourTableHoldsHistory) visible.clear();
    view->Refresh(table, visible);
  }
  // Event texts run long; give them room for the usual fault list.
  if (ArchiveTableView* events = views_.archives[3]) {
    // Measured with the view's own font. The column is only ever widened, so a wider width the
    // user chose is kept, and the column-count check keeps it from touching a column the model
    // lacks.
    const int width = events->fontMetrics().horizontalAdvance(
        "Ошибки 0x0000  Нет возбуждения,  Нет воды,  G1min,  G1max,  dT,  T1, ");
    constexpr int kText = event_col::Text;
    if (events->tableModel()->columnCount() > kText && events->columnWidth(kText) < width)
      events->setColumnWidth(kText, width);
  }
  // The chart is refreshed with every table refresh. With `chartShowsTrend` false, `Show` empties
  // every series and leaves the axes as they were.
  if (views_.chart) views_.chart->Show(state_.trend, state_.chartShowsTrend);
}

}  // namespace vudero
