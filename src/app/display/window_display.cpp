#include "app/display/window_display.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTime>

#include "app/display/archive_table_model.h"
#include "app/display/display_binder.h"
#include "app/display/named_controls.h"
#include "app/display/page_contents.h"
#include "app/display/trend_chart.h"
#include "display/calibration_grid.h"
#include "display/cycle_history.h"
#include "display/display_pass.h"

namespace vudero {
namespace {

struct ArchiveTab {
  ControlName page;
  ControlName grid;
};
constexpr ArchiveTab kArchiveTabs[4] = {{ctl::TabSheetHour, ctl::StringGridArhHour},
                                        {ctl::TabSheetDay, ctl::StringGridArhDay},
                                        {ctl::TabSheetMon, ctl::StringGridArhMon},
                                        {ctl::TabSheetEvents, ctl::StringGridE}};

template <typename T = QWidget>
T* Named(QWidget* root, const ControlName& name) {
  return root->findChild<T*>(ui::ObjectName(name));
}

}  // namespace

WindowDisplay::WindowDisplay(QWidget* window, std::string programDir)
    : QObject(window), window_(window), programDir_(std::move(programDir)),
      state_(InitialDisplayState()), binder_(std::make_unique<DisplayBinder>(window)) {}

WindowDisplay::~WindowDisplay() = default;

void WindowDisplay::Build() {
  if (built_) return;
  built_ = true;
  if (QWidget* title = Named(window_, ctl::PanelTitul)) BuildTitleContents(title);
  if (QWidget* page = Named(window_, ctl::TabSheet14)) BuildCurrentContents(page);
  if (QWidget* page = Named(window_, ctl::TabSheetCfg)) BuildConfigContents(page);
  if (QWidget* page = Named(window_, ctl::TabSheetServ)) BuildServiceContents(page);
  if (QWidget* panel = Named(window_, ctl::PanelVRTi)) BuildIndicatorContents(panel);
  if (QWidget* graph = Named(window_, ctl::TabSheetGraph)) {
    chart_ = new TrendChart(graph);
    if (auto* layout = qobject_cast<QBoxLayout*>(graph->layout())) {
      layout->insertWidget(1, chart_, 1);
    }
    if (QWidget* series = Named(window_, ctl::MakeTxtOut)) chart_->BuildSeriesBoxes(series);
  }
  InstallArchiveViews();
  binder_->Apply(state_);
}

void WindowDisplay::InstallArchiveViews() {
  for (std::size_t i = 0; i < 4; ++i) {
    QWidget* page = Named(window_, kArchiveTabs[i].page);
    if (!page) continue;
    auto* view = new QTableView(page);
    models_[i] = new ArchiveTableModel(view);
    view->setModel(models_[i]);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One line a record, so thousands of rows need no wrapping.
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // The view takes the grid's place and name; the old grid stays, hidden
    // and renamed, for code that still holds a pointer to it.
    if (auto* old = page->findChild<QTableWidget*>(ui::ObjectName(kArchiveTabs[i].grid))) {
      old->setObjectName(ui::ObjectName(kArchiveTabs[i].grid) + "Unused");
      old->hide();
    }
    ui::NameObject(view, kArchiveTabs[i].grid);
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());
    if (!layout) layout = new QVBoxLayout(page);
    layout->insertWidget(0, view, 1);
    views_[i] = view;
  }
}

const DisplayState& WindowDisplay::ChSys(DeviceImages& images, const DisplaySettings& settings,
                                         int extraDecimals, bool cycleMode) {
  Build();
  DisplayInputs inputs;
  inputs.ExtraDecimals = extraDecimals;
  inputs.CycleMode = cycleMode;
  if (auto* pages = Named<QTabWidget>(window_, ctl::PageControl1)) {
    inputs.servicePageActive = pages->currentWidget() && pages->currentWidget()->objectName() == ui::ObjectName(ctl::TabSheetServ);
  }
  for (int mode = 1; mode <= kCalibrationModes; ++mode) {
    auto* button = Named<QRadioButton>(window_, ctl::kCalibrationModeButtons[static_cast<std::size_t>(mode - 1)]);
    if (button && button->isChecked()) inputs.calibrationMode = mode;
  }
  if (auto* verification = Named<QGroupBox>(window_, ctl::GroupBoxPoverka)) {
    inputs.verificationPanelVisible = !verification->isHidden();
  }
  inputs.pcSecondsOfDay = QTime::currentTime().msecsSinceStartOfDay() / 1000;
  inputs.pcDateTime = QDateTime::currentMSecsSinceEpoch();

  // The calibration reference cells are typed by the user; keep them.
  for (const auto& [key, value] : binder_->CollectEdits()) {
    if (key.rfind(kCalibrationGrid.name, 0) == 0) state_.controls.try_emplace(key).first->second.text = value.text;
  }

  vudero::ChSys(images, settings, inputs, state_);
  if (state_.exportNow && export_) export_(state_);
  binder_->Apply(state_);
  binder_->ShowSchemePicture(programDir_, state_.schemePicture);
  RefreshTables();
  return state_;
}

bool WindowDisplay::RadioButtonS0Click(DeviceImages& images, const DisplaySettings& settings,
                                       int system, int extraDecimals, bool cycleMode) {
  const SystemSwitch result =
      vudero::RadioButtonS0Click(images, CollectEdits(), std::to_string(system + 1));
  if (!result.switched) {
    emit EditRejected(QString::fromStdString(result.error));
    return false;
  }
  ChSys(images, settings, extraDecimals, cycleMode);
  return true;
}

void WindowDisplay::StartCycle() {
  StartCycleDisplay(state_);
  RefreshTables();
}

ControlValues WindowDisplay::CollectEdits() const { return binder_->CollectEdits(); }

void WindowDisplay::RefreshTables() {
  const ArchiveRecordTable* records[3] = {&state_.archives.hour, &state_.archives.day,
                                          &state_.archives.month};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!views_[i]) continue;
    const TextTable* table = i < 3 ? &records[i]->cells : &state_.archives.events;
    std::vector<bool> visible;
    if (i < 3) visible.assign(records[i]->columnVisible.begin(), records[i]->columnVisible.end());
    // The rows of a cycle have columns of their own: show them all.
    if (i == 0 && state_.hourTableHoldsHistory) visible.clear();
    RefreshArchiveView(views_[i], models_[i], table, visible);
  }
  // Event texts run long; give them room for the usual fault list.
  if (QTableView* events = views_[3]) {
    const int width = events->fontMetrics().horizontalAdvance(
        "Ошибки 0x0000  Нет возбуждения,  Нет воды,  G1min,  G1max,  dT,  T1, ");
    if (models_[3]->columnCount() > 2 && events->columnWidth(2) < width) events->setColumnWidth(2, width);
  }
  if (chart_) chart_->Show(state_.ArchMem1, state_.trendShowsArchMem1);
}

}  // namespace vudero
