// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/operation_controller.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <thread>
#include <utility>

#include "app/controllers/display_controller.h"
#include "app/controllers/session_state.h"
#include "app/controllers/window_caption.h"
#include "app/form_connect.h"
#include "app/read_panels.h"
#include "app/select_read_mode.h"
#include "model/image_loading.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/image_steps.h"
#include "workflow/link_targets.h"
#include "workflow/operations.h"

namespace vudero {

// Keeps only references; the write completion is attached later through SetWriteCompletion.
OperationController::OperationController(Parts parts, DataModule& dt, TFormConnect& connect,
                                         TSelectReadMode& selectReadMode, SessionState& session,
                                         DisplayController& display, WindowCaption& caption)
    : parts_(parts),
      dt_(dt),
      connect_(connect),
      selectReadMode_(selectReadMode),
      session_(session),
      display_(display),
      caption_(caption) {}

// Idle means the worker thread is suspended.
bool OperationController::WorkerIdle() const { return dt_.worker.Suspended(); }

bool OperationController::StartCommand(WorkerCommand command, const LinkTarget& target) {
  // A start while busy only cancels: the completion then belongs to the
  // command already running.
  display_.EndStartupPause();
  // startedCommand_ changes only on a real start, so a start that only cancels leaves Poll
  // finishing the command that was running.
  const bool started = StartDeviceRead(dt_, command, target);
  if (started) startedCommand_ = command;
  return started;
}

void OperationController::StartConfigWrite(const LinkTarget& target, bool writeAll,
                                           const std::vector<DeviceField>& commandBytes) {
  // The qualified name calls the free function in the namespace, not this member, which would
  // otherwise call itself.
  if (vudero::StartConfigWrite(dt_, target, writeAll, commandBytes)) startedCommand_ = WorkerCommand::WriteConfig;
}

void OperationController::ShowBusy(const QString& caption) {
  // Timer1 drives Poll, which carries out the completion once the worker has suspended.
  parts_.timer1.start();
  caption_.Show(QString());
  caption_.Show(caption);
  // Both read panels are hidden whatever the device kind; ReturnToIdle shows the fitting one
  // again.
  parts_.panels.panelRead->hide();
  parts_.panels.panelRead2->hide();
}

bool OperationController::ConnectionEntriesAccepted() {
  if (!connect_.HasRefusedEntry()) return true;
  // The field shows a text the link cannot use; reading another value in
  // its place would go to a device the user did not name.
  session_.cycleMode = false;
  // A refused entry ends any cycle and puts the panels back, so a cycle round started by a
  // completion stops here too.
  ReturnToIdle();
  connect_.ShowRefusedEntry();
  return false;
}

void OperationController::StartRead(WorkerCommand command) {
  if (!ConnectionEntriesAccepted()) return;
  // The start's result is ignored: the busy caption appears even when the start only cancelled a
  // running command.
  StartCommand(command, MakeLinkTarget(connect_.Current()));
  ShowBusy(
      QString::fromStdString(ReadingCaption(connect_.PortText().toStdString(), connect_.NetAddrText().toStdString())));
}

void OperationController::ReadCurrent(bool bySender) {
  // A read the user starts ends any cycle; reads started by the completion pass false and keep it.
  if (bySender) session_.cycleMode = false;
  StartRead(WorkerCommand::ReadCurrent);
}

void OperationController::ReadIndicator() { StartRead(WorkerCommand::ReadIndicator); }

void OperationController::ReadCurrentInCycle() {
  // StartCycle does nothing until the display exists.
  display_.StartCycle();
  session_.cycleMode = true;
  // cycleMode is set first, and passing false keeps ReadCurrent from clearing it.
  ReadCurrent(false);
}

void OperationController::ReadIndicatorInCycle() {
  display_.StartCycle();
  session_.cycleMode = true;
  ReadIndicator();
}

void OperationController::ReadArchive() { StartRead(WorkerCommand::ReadArchive); }

void OperationController::ReadIndicatorArchive() {
  // The span is taken here, on the UI thread, before the worker wakes.
  if (WorkerIdle()) dt_.images.archiveSpan = selectReadMode_.CalcClick();
  StartRead(WorkerCommand::ReadIndicatorArchive);
}

void OperationController::SearchAddress(bool bySender) {
  if (bySender) session_.cycleMode = false;
  if (!ConnectionEntriesAccepted()) return;
  // The search runs as a current read aimed at an auto-search target rather than at the address
  // entered.
  StartCommand(WorkerCommand::ReadCurrent, MakeAutoSearchTarget(connect_.Current()));
  ShowBusy(QString::fromStdString(
      AutoSearchCaption(connect_.PortText().toStdString(), connect_.NetAddrText().toStdString())));
}

void OperationController::Stop() {
  // The flag stays set until Poll takes it. For example, a first Stop in a cycle sets it, and a
  // second Stop (cycleMode now false) still leaves true or false equal to true.
  cycleStopped_ = cycleStopped_ || session_.cycleMode;
  session_.cycleMode = false;
  dt_.worker.CancelCommand();
  // The extra decimals are recomputed from the images at every Stop.
  session_.extraDecimals = ExtraDecimalsAfterStop(dt_.images);
}

void OperationController::CancelRunning() {
  // Unlike Stop, this neither marks a stopped cycle nor recomputes the extra decimals.
  session_.cycleMode = false;
  dt_.worker.CancelCommand();
}

void OperationController::ReturnToIdle() {
  parts_.panels.panelProgress->hide();
  parts_.panels.panelStop->hide();
  // The read panel shown follows the address now in the connection dialog.
  const bool indicator = IsIndicatorAddress(connect_.NetAddr());
  parts_.panels.panelRead->setVisible(!indicator);
  parts_.panels.panelRead2->setVisible(indicator);
}

void OperationController::Poll() {
  parts_.panels.panelProgress->show();
  parts_.panels.panelStop->show();
  // The progress value is read with an atomic load, since the worker thread writes it while the
  // operation runs.
  parts_.panels.progressBar->setValue(dt_.images.progressValue.load());
  parts_.panels.errCount->setText(QString::number(dt_.worker.ErrorCount()));
  // Progress and error count update on every tick; the completion waits for the worker to suspend.
  if (!WorkerIdle()) return;
  // The timer stops before the steps run, because a step may start a new read whose ShowBusy
  // starts it again.
  parts_.timer1.stop();
  // Taking the flag clears it, so the next operation starts without it.
  const bool stopped = std::exchange(cycleStopped_, false);
  for (Step step : FinishOperation(dt_, startedCommand_, session_.cycleMode, stopped)) RunCompletionStep(step);
}

void OperationController::RunCompletionStep(Step step) {
  // Image steps are handled first; the switch sees only the window's own steps.
  if (RunImageStep(dt_.images, step)) return;
  switch (step) {
    case Step::ShowErrorCaption:
      caption_.ShowError(dt_.worker.GetMessage());
      return;
    case Step::Display:
      // The display pass ends with the text export, which may leave a note that a later caption
      // step takes.
      return display_.Refresh();
    case Step::CaptionReadOk:
      // A note on the interchange file written by the display just before
      // stays in view behind the caption.
      caption_.Show(WithNote(kCaptionReadOk, display_.TakeExportNote()));
      return;
    case Step::CaptionConfigWritten:
      return caption_.Show(QString(kCaptionConfigWritten));
    case Step::CaptionCycleStopped:
      caption_.Show(WithNote(kCaptionCycleStopped, display_.TakeExportNote()));
      return;
    case Step::ShowVerificationTime:
      // Without SetWriteCompletion the write steps are skipped.
      if (writes_) writes_->ShowVerificationTime();
      return;
    case Step::CaptionSerialWritten:
      return caption_.Show(QString(kCaptionSerialWritten));
    case Step::PauseOneSecond:
      // The window freezes on purpose: the device needs the second before it answers again.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return;
    case Step::BumpNextSerial:
      if (writes_) writes_->BumpNextSerial();
      return;
    case Step::StartCurrentRead:
      // Chained reads pass false so that a running cycle survives them.
      return ReadCurrent(false);
    case Step::StartIndicatorRead:
      return ReadIndicator();
    case Step::StartIndicatorCycleRound:
      return ReadIndicatorInCycle();
    case Step::StartHeatArchiveRead:
      return ReadArchive();
    case Step::ReturnToIdle:
      return ReturnToIdle();
    default:
      return;  // the image steps, done above
  }
}

}  // namespace vudero
