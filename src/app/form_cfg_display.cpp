// SPDX-License-Identifier: Apache-2.0
// The display pass and what the window shows for the device kind.

#include <QLabel>
#include <QTimer>

#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "app/main_pages.h"
#include "app/pages/indicator_page.h"
#include "app/read_panels.h"
#include "app/title_panel.h"
#include "reports/txt_export.h"
#include "settings/data_location.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/image_steps.h"

namespace vudero {

namespace {

DisplaySettings SettingsForDisplay(const StartupSettings& startup, int energyUnit, int netAddr) {
  DisplaySettings settings;
  settings.energyUnit = energyUnit;
  settings.heatMeterCaption = startup.heatMeterCaption;
  settings.indicatorCaption = startup.indicatorCaption;
  settings.networkAddress = netAddr;
  return settings;
}

}  // namespace

TxtOutPaths TFormCfg::TxtOutPlace() const {
  // The log goes with the file it describes, not into the folder the
  // program happened to be started from.
  return {settings_.OutputDir(), settings_.OutputDir()};
}

WindowDisplay& TFormCfg::Display() {
  if (!display_) {
    display_ = new WindowDisplay(this, pages_->Views(), DataDirectory(programDir_));
    // Every pass over device data ends with the text export; its running
    // times go into the state before the widgets show it.
    display_->SetExportHook([this](DisplayState& state) {
      // An installed program cannot write its own folder: the file then goes
      // beside the user's settings, and the status line says where, once.
      const TxtOutPaths paths = TxtOutPlace();
      std::string failure;
      auto times = ExportAfterDisplay(state, dt_->Images.ConfigImage, paths, &failure);
      if (!times) return;
      ApplyRunningTimes(*times, state.controls);
      const bool elsewhere = paths.programDir != programDir_;
      exportNote_ = ExportNote(failure, elsewhere && !exportPlaceShown_ ? paths.OutPath() : "");
      if (failure.empty() && elsewhere) exportPlaceShown_ = true;
      if (!exportNote_.empty())
        setWindowTitle(QString::fromStdString(WithNote(windowTitle().toStdString(), exportNote_)));
    });
  }
  return *display_;
}

void TFormCfg::ChSys() {
  // Any display, a data file opened at start for one, ends the start-up pause.
  startupPause_->stop();
  // The pass starts with the system selection in indicator mode, so the
  // images always reflect the indicator buffer.
  Display().ChSys(dt_->Images, SettingsForDisplay(startup_, energyUnit_, connect_->NetAddr()), extraDecimals_,
                  cycleMode_);
}

void TFormCfg::RadioButtonS0Click(int system) {
  Display().RadioButtonS0Click(dt_->Images, SettingsForDisplay(startup_, energyUnit_, connect_->NetAddr()), system,
                               extraDecimals_, cycleMode_);
}

void TFormCfg::ResetCycleCollections() {
  if (display_) display_->StartCycle();
}

void TFormCfg::ApplyDeviceKind(int netAddr) {
  const DeviceKindView view = ViewForAddress(netAddr, startup_.heatMeterCaption, startup_.indicatorCaption);
  title_->labelVrt()->setText(QString::fromStdString(view.labelVrt));
  title_->panelKontur()->setVisible(view.panelKontur);
  panels_->panelRead->setVisible(view.panelRead);
  panels_->panelRead2->setVisible(view.panelRead2);
  pages_->SetPageVisible(pages_->indicator(), view.tabVrtI);
}

}  // namespace vudero
