// SPDX-License-Identifier: Apache-2.0
// Operation control: the start handlers, Stop, and the completion that
// Timer1 carries out once the worker has suspended.

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <thread>
#include <utility>

#include "app/display/display_binder.h"
#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "app/read_panels.h"
#include "app/select_read_mode.h"
#include "model/config_controls.h"
#include "model/image_loading.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/image_steps.h"
#include "workflow/link_targets.h"
#include "workflow/operations.h"

namespace vudero {

bool TFormCfg::WorkerIdle() const { return dt_->Worker.Suspended(); }

bool TFormCfg::StartCommand(WorkerCommand command, const LinkTarget& target) {
  // A start while busy only cancels: the completion then belongs to the
  // command already running.
  if (startupPause_->isActive()) FirstDisplay();
  const bool started = StartDeviceRead(*dt_, command, target);
  if (started) startedCommand_ = command;
  return started;
}

void TFormCfg::ShowBusy(const QString& caption) {
  timer1_->start();
  setWindowTitle(QString());
  setWindowTitle(caption);
  panels_->panelRead->hide();
  panels_->panelRead2->hide();
}

bool TFormCfg::ConnectionEntriesAccepted() {
  if (!connect_->HasRefusedEntry()) return true;
  // The field shows a text the link cannot use; reading another value in
  // its place would go to a device the user did not name.
  cycleMode_ = false;
  ReturnToIdle();
  connect_->ShowRefusedEntry();
  return false;
}

void TFormCfg::StartRead(WorkerCommand command) {
  if (!ConnectionEntriesAccepted()) return;
  StartCommand(command, MakeLinkTarget(connect_->Current()));
  ShowBusy(QString::fromStdString(
      ReadingCaption(connect_->PortText().toStdString(), connect_->NetAddrText().toStdString())));
}

void TFormCfg::ReadTekClick(bool bySender) {
  if (bySender) cycleMode_ = false;
  StartRead(WorkerCommand::ReadCurrent);
}

void TFormCfg::ButtonTekIndClick() { StartRead(WorkerCommand::ReadIndicator); }

void TFormCfg::ReadCycleClick() {
  ResetCycleCollections();
  cycleMode_ = true;
  ReadTekClick(false);
}

void TFormCfg::ButtonTekClkIndClick() {
  ResetCycleCollections();
  cycleMode_ = true;
  ButtonTekIndClick();
}

void TFormCfg::ReadArchClick() { StartRead(WorkerCommand::ReadArchive); }

void TFormCfg::ButtonArchIndClick() {
  // The span is taken here, on the UI thread, before the worker wakes.
  if (WorkerIdle()) dt_->Images.ArchiveSpan = selectReadMode_->CalcClick();
  StartRead(WorkerCommand::ReadIndicatorArchive);
}

void TFormCfg::AvtoPoiskClick(bool bySender) {
  if (bySender) cycleMode_ = false;
  if (!ConnectionEntriesAccepted()) return;
  StartCommand(WorkerCommand::ReadCurrent, MakeAutoSearchTarget(connect_->Current()));
  ShowBusy(QString::fromStdString(
      AutoSearchCaption(connect_->PortText().toStdString(), connect_->NetAddrText().toStdString())));
}

void TFormCfg::StopButtonClick() {
  cycleStopped_ = cycleStopped_ || cycleMode_;
  cycleMode_ = false;
  dt_->Worker.CancelCommand();
  extraDecimals_ = ExtraDecimalsAfterStop(dt_->Images);
}

void TFormCfg::ReturnToIdle() {
  panels_->panelProgress->hide();
  panels_->panelStop->hide();
  const bool indicator = IsIndicatorAddress(connect_->NetAddr());
  panels_->panelRead->setVisible(!indicator);
  panels_->panelRead2->setVisible(indicator);
}

void TFormCfg::Timer1Timer() {
  panels_->panelProgress->show();
  panels_->panelStop->show();
  panels_->progressBar->setValue(dt_->Images.ProgressValue.load());
  panels_->errCount->setText(QString::number(dt_->Worker.ErrorCount()));
  if (!WorkerIdle()) return;
  timer1_->stop();
  const bool stopped = std::exchange(cycleStopped_, false);
  for (Step step : FinishOperation(*dt_, startedCommand_, cycleMode_, stopped)) RunCompletionStep(step);
}

void TFormCfg::RunCompletionStep(Step step) {
  if (RunImageStep(dt_->Images, step)) return;
  switch (step) {
    case Step::ShowErrorCaption:
      setWindowTitle(QString::fromStdString(ErrorCaption(dt_->Worker.GetMessage(), std::chrono::system_clock::now())));
      return;
    case Step::Display:
      return ChSys();
    case Step::CaptionReadOk:
      // A note on the interchange file written by the display just before
      // stays in view behind the caption.
      setWindowTitle(QString::fromStdString(WithNote(kCaptionReadOk, std::exchange(exportNote_, {}))));
      return;
    case Step::CaptionConfigWritten:
      return setWindowTitle(kCaptionConfigWritten);
    case Step::CaptionCycleStopped:
      setWindowTitle(QString::fromStdString(WithNote(kCaptionCycleStopped, std::exchange(exportNote_, {}))));
      return;
    case Step::ShowVerificationTime: {
      // The run the time started is over as far as the window is
      // concerned: the time shows the image again, so that the next write
      // sends a run only when the engineer enters a time anew.
      ControlValues time;
      time[ctl::Poverka] = ConfigControls(dt_->Images.ConfigImage).at(ctl::Poverka);
      Display().Binder().ShowValues(time);
      return;
    }
    case Step::CaptionSerialWritten:
      return setWindowTitle(kCaptionSerialWritten);
    case Step::PauseOneSecond:
      // The window freezes on purpose: the device needs the second before it answers again.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return;
    case Step::BumpNextSerial:
      return BumpNextSerial();
    case Step::StartCurrentRead:
      return ReadTekClick(false);
    case Step::StartIndicatorRead:
      return ButtonTekIndClick();
    case Step::StartIndicatorCycleRound:
      return ButtonTekClkIndClick();
    case Step::StartHeatArchiveRead:
      return ReadArchClick();
    case Step::ReturnToIdle:
      return ReturnToIdle();
    default:
      return;  // the image steps, done above
  }
}

}  // namespace vudero
