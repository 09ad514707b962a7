// SPDX-License-Identifier: Apache-2.0
#include "app/application.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/form_cfg.h"
#include "app/form_com_port.h"
#include "app/form_connect.h"
#include "app/select_read_mode.h"
#include "workflow/data_module.h"

namespace vudero {

namespace {
std::string ProgramDirOf(const AppOptions& options) {
  if (!options.programDir.empty()) return options.programDir;
  return QCoreApplication::applicationDirPath().toStdString() + "/";
}

// The trace lies beside the program's other output, never in whatever
// folder the program was started from.
std::string TracePathOf(const AppOptions& options, const std::string& programDir) {
  if (!options.tracePath.empty()) return options.tracePath;
  return LocateSettings(programDir).OutputDir() + kTraceFileName;
}
}  // namespace

VuderoApp::VuderoApp(const AppOptions& options) {
  const std::string programDir = ProgramDirOf(options);
  access_ = AccessConfig::Load(programDir);
  formCfg_ = std::make_unique<TFormCfg>();
  formCfg_->SetProgramDir(programDir);
  formCfg_->SetStartupPauseMs(options.startupPauseMs);
  dt_ = std::make_unique<DataModule>(options.timing, TracePathOf(options, programDir));
  // The dialog belongs to the main window: it stays above it and closes with it.
  formConnect_ = std::make_unique<TFormConnect>(access_, formCfg_.get());
  formComPort_ = std::make_unique<TFormComPort>(formCfg_.get());
  formConnect_->SetDeviceList(*formComPort_);
  // The list is ready soon after start-up, before the dialog first asks.
  QTimer::singleShot(200, formComPort_.get(), &TFormComPort::Button1Click);
  selectReadMode_ = std::make_unique<TSelectReadMode>();
  formCfg_->Attach(*dt_, *formConnect_, *selectReadMode_, access_);
}

VuderoApp::~VuderoApp() {
  if (abandoned_) {
    (void)dt_.release();
    return;
  }
  // The window goes first: nothing may poll a worker that is gone.
  selectReadMode_.reset();
  formComPort_.reset();
  formConnect_.reset();
  formCfg_.reset();
}

}  // namespace vudero
