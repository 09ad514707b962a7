// Operation control: the start handlers, Stop, and the completion that
// Timer1 carries out once the worker has suspended.

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "app/read_panels.h"
#include "app/select_read_mode.h"
#include "workflow/data_module.h"
#include "model/image_loading.h"
#include "workflow/captions.h"
#include "workflow/image_steps.h"

namespace vudero {

bool TFormCfg::WorkerIdle() const { return dt_->RW.Suspended(); }

bool TFormCfg::StartCommand(int command, std::uint8_t* destination, const LinkRequest& link) {
  const bool idle = WorkerIdle();
  auto& images = dt_->Images;
  if (link.tcp)
    dt_->RW.StartTcp(command, link.host, link.tcpPort, link.netAddress, destination,
                     &images.ProgressValue);
  else
    dt_->RW.StartSerial(command, link.port, link.netAddress, link.phone, link.baud, destination,
                        &images.ProgressValue);
  // A start while busy only cancels: the completion then belongs to the
  // command already running.
  if (idle) startedCommand_ = command;
  return idle;
}

void TFormCfg::ShowBusy(const QString& caption) {
  timer1_->start();
  setWindowTitle(QString());
  setWindowTitle(caption);
  panels_->panelRead->hide();
  panels_->panelRead2->hide();
}

void TFormCfg::StartRead(int command, std::uint8_t* destination) {
  StartCommand(command, destination, MakeLinkRequest(connect_->Current()));
  ShowBusy(QString::fromStdString(
      ReadingCaption(connect_->PortText().toStdString(), connect_->NetAddrText().toStdString())));
}

void TFormCfg::ReadTekClick(bool bySender) {
  if (WorkerIdle()) dt_->Images.IndicatorMode = 0;
  if (bySender) cycleMode_ = false;
  StartRead(kReadCurrent, dt_->Images.ReceiveArea.data());
}

void TFormCfg::ButtonTekIndClick() {
  StartRead(kReadIndicator, dt_->Images.IndicatorArchiveBuffer.data());
}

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

void TFormCfg::ReadArchClick() { StartRead(kReadArchive, dt_->Images.ReceiveArea.data()); }

void TFormCfg::ButtonArchIndClick() {
  auto& images = dt_->Images;
  if (WorkerIdle()) {
    // Records this read does not fetch must stay zero for the decoder; the
    // span is taken here, on the UI thread, before the worker wakes.
    std::fill(images.IndicatorArchiveBuffer.begin(), images.IndicatorArchiveBuffer.end(), 0);
    images.ArchiveSpan = selectReadMode_->CalcClick();
  }
  StartRead(kReadIndicatorArchive, images.IndicatorArchiveBuffer.data());
}

void TFormCfg::AvtoPoiskClick(bool bySender) {
  if (bySender) cycleMode_ = false;
  if (WorkerIdle()) dt_->Images.IndicatorMode = 0;
  StartCommand(kReadCurrent, dt_->Images.ReceiveArea.data(),
               MakeAutoSearchRequest(connect_->Current()));
  ShowBusy(QString::fromStdString(AutoSearchCaption(connect_->PortText().toStdString(),
                                                    connect_->NetAddrText().toStdString())));
}

void TFormCfg::StopButtonClick() {
  cycleMode_ = false;
  dt_->RW.CancelCommand();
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
  panels_->errCount->setText(QString::number(dt_->RW.ErrorCount()));
  if (!WorkerIdle()) return;
  timer1_->stop();
  for (Step step : PlanCompletion(startedCommand_, dt_->RW.GetResult(), cycleMode_)) RunCompletionStep(step);
}

void TFormCfg::RunCompletionStep(Step step) {
  auto& images = dt_->Images;
  switch (step) {
    case Step::RestoreOneShotBytes: return RestoreOneShotBytes(images);
    case Step::SetIndicatorMode: images.IndicatorMode = 1; return;
    case Step::ClearIndicatorMode: images.IndicatorMode = 0; return;
    case Step::ShowErrorCaption:
      setWindowTitle(QString::fromStdString(
          ErrorCaption(dt_->RW.GetMessage(), std::chrono::system_clock::now())));
      return;
    case Step::LoadConfigFromReceive: return LoadConfigFromReceive(images);
    case Step::CopyHeatArchive: return CopyHeatArchive(images);
    case Step::Display: return ChSys();
    case Step::CaptionReadOk: return setWindowTitle(kCaptionReadOk);
    case Step::CaptionConfigWritten: return setWindowTitle(kCaptionConfigWritten);
    case Step::CaptionSerialWritten: return setWindowTitle(kCaptionSerialWritten);
    case Step::PauseOneSecond:
      // The window freezes on purpose: the device needs the second before it answers again.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return;
    case Step::BumpNextSerial: return BumpNextSerial();
    case Step::ReadTek: return ReadTekClick(false);
    case Step::ButtonTekInd: return ButtonTekIndClick();
    case Step::ButtonTekClkInd: return ButtonTekClkIndClick();
    case Step::ReadArch: return ReadArchClick();
    case Step::ReturnToIdle: return ReturnToIdle();
  }
}

}  // namespace vudero
