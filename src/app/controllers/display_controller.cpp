// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/display_controller.h"

#include <QLabel>
#include <QTimer>

#include <utility>

#include "app/controllers/session_state.h"
#include "app/controllers/window_caption.h"
#include "app/display/window_display.h"
#include "app/form_connect.h"
#include "app/main_pages.h"
#include "app/pages/indicator_page.h"
#include "app/read_panels.h"
#include "app/title_panel.h"
#include "settings/data_location.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/image_steps.h"

namespace vudero {

namespace {

DisplaySettings SettingsForDisplay(const SessionState& session, int netAddr) {
  DisplaySettings settings;
  settings.energyUnit = session.energyUnit;
  settings.heatMeterCaption = session.startup.heatMeterCaption;
  settings.indicatorCaption = session.startup.indicatorCaption;
  settings.networkAddress = netAddr;
  return settings;
}

}  // namespace

DisplayController::DisplayController(Parts parts, DataModule& dt, TFormConnect& connect, SessionState& session,
                                     WindowCaption& caption)
    : parts_(parts), dt_(dt), connect_(connect), session_(session), caption_(caption) {
  startupPause_ = new QTimer(&parts_.window);
  startupPause_->setSingleShot(true);
  QObject::connect(startupPause_, &QTimer::timeout, &parts_.window, [this] { FirstDisplay(); });
}

TxtOutPaths DisplayController::TxtOutPlace() const {
  // The log goes with the file it describes, not into the folder the
  // program happened to be started from.
  return {session_.settings.OutputDir(), session_.settings.OutputDir()};
}

WindowDisplay& DisplayController::Display() {
  if (!display_) {
    display_ = new WindowDisplay(&parts_.window, parts_.pages.Views(), DataDirectory(session_.programDir));
    // Every pass over device data ends with the text export; its running
    // times go into the state before the widgets show it.
    display_->SetExportHook([this](DisplayState& state) {
      // An installed program cannot write its own folder: the file then goes
      // beside the user's settings, and the status line says where, once.
      const TxtOutPaths paths = TxtOutPlace();
      std::string failure;
      auto times = ExportAfterDisplay(state, dt_.images.configImage, paths, &failure);
      if (!times) return;
      ApplyRunningTimes(*times, state.controls);
      const bool elsewhere = paths.programDir != session_.programDir;
      exportNote_ = ExportNote(failure, elsewhere && !exportPlaceShown_ ? paths.OutPath() : "");
      if (failure.empty() && elsewhere) exportPlaceShown_ = true;
      if (!exportNote_.empty()) caption_.AddNote(exportNote_);
    });
  }
  return *display_;
}

void DisplayController::Refresh() {
  // Any display, a data file opened at start for one, ends the start-up pause.
  startupPause_->stop();
  // The pass starts with the system selection in indicator mode, so the
  // images always reflect the indicator buffer.
  Display().ChSys(dt_.images, SettingsForDisplay(session_, connect_.NetAddr()), session_.extraDecimals,
                  session_.cycleMode);
}

void DisplayController::ChooseSystem(int system) {
  Display().RadioButtonS0Click(dt_.images, SettingsForDisplay(session_, connect_.NetAddr()), system,
                               session_.extraDecimals, session_.cycleMode);
}

void DisplayController::StartCycle() {
  if (display_) display_->StartCycle();
}

void DisplayController::ApplyDeviceKind(int netAddr) {
  const DeviceKindView view =
      ViewForAddress(netAddr, session_.startup.heatMeterCaption, session_.startup.indicatorCaption);
  parts_.title.labelVrt()->setText(QString::fromStdString(view.deviceTitle));
  parts_.title.panelKontur()->setVisible(view.systemButtons);
  parts_.panels.panelRead->setVisible(view.meterReadPanel);
  parts_.panels.panelRead2->setVisible(view.indicatorReadPanel);
  parts_.pages.SetPageVisible(parts_.pages.indicator(), view.indicatorPage);
}

std::string DisplayController::TakeExportNote() { return std::exchange(exportNote_, {}); }

void DisplayController::BeginStartupPause(int ms) {
  if (ms > 0)
    startupPause_->start(ms);
  else
    FirstDisplay();
}

bool DisplayController::StartupPauseRunning() const { return startupPause_->isActive(); }

void DisplayController::EndStartupPause() {
  if (startupPause_->isActive()) FirstDisplay();
}

void DisplayController::CancelStartupPause() { startupPause_->stop(); }

void DisplayController::FirstDisplay() {
  // A read started during the pause fills the display itself when it ends.
  if (!dt_.worker.Suspended()) return;
  Refresh();
}

}  // namespace vudero
