// SPDX-License-Identifier: Apache-2.0
#include "workflow/completion.h"

#include <vector>

namespace vudero {

namespace {

void PlanFailure(std::vector<Step>& steps, WorkerCommand command, ExchangeResult result, bool cycleMode) {
  // A cancel leaves the caption as the worker last set it, except that a
  // stopped write says how far it got: the device may be partly written.
  const bool write = command == WorkerCommand::WriteConfig || command == WorkerCommand::WriteSerial;
  if (result != ExchangeResult::Cancelled || write) steps.push_back(Step::ShowErrorCaption);
  if (cycleMode && CodeOf(result) > 0) {
    if (command == WorkerCommand::ReadCurrent) return steps.push_back(Step::StartCurrentRead);
    if (command == WorkerCommand::ReadIndicator) return steps.push_back(Step::StartIndicatorRead);
  }
  steps.push_back(Step::ReturnToIdle);
}

void PlanSuccess(std::vector<Step>& steps, WorkerCommand command, bool cycleMode) {
  switch (command) {
    case WorkerCommand::ReadCurrent:
      steps.insert(steps.end(), {Step::LoadConfigFromReceive, Step::Display, Step::CaptionReadOk});
      steps.push_back(cycleMode ? Step::StartCurrentRead : Step::ReturnToIdle);
      return;
    case WorkerCommand::ReadIndicator:
    case WorkerCommand::ReadIndicatorArchive:
      steps.push_back(Step::SetIndicatorMode);
      // The display always comes before the next round starts, so the
      // worker never fills a buffer that the display is reading.
      if (cycleMode && command == WorkerCommand::ReadIndicator)
        steps.insert(steps.end(), {Step::Display, Step::StartIndicatorCycleRound});
      else
        steps.insert(steps.end(), {Step::ReturnToIdle, Step::CaptionReadOk, Step::Display});
      return;
    case WorkerCommand::ReadArchive:
      steps.insert(steps.end(), {Step::ClearIndicatorMode, Step::LoadConfigFromReceive, Step::CopyHeatArchive,
                                 Step::Display, Step::CaptionReadOk});
      steps.push_back(cycleMode ? Step::StartHeatArchiveRead : Step::ReturnToIdle);
      return;
    case WorkerCommand::WriteConfig:
      steps.insert(steps.end(), {Step::SettleWrittenImage, Step::ReturnToIdle, Step::CaptionConfigWritten});
      return;
    case WorkerCommand::WriteSerial:
      steps.insert(steps.end(), {Step::ReturnToIdle, Step::CaptionSerialWritten, Step::PauseOneSecond,
                                 Step::StartCurrentRead, Step::BumpNextSerial});
      return;
    default:
      steps.push_back(Step::ReturnToIdle);
  }
}

}  // namespace

std::vector<Step> PlanCompletion(WorkerCommand startedCommand, ExchangeResult result, bool cycleMode,
                                 bool cycleStopped) {
  std::vector<Step> steps;
  // Restored whatever the result, so a later write never repeats a clock
  // correction or an archive clearing.
  if (startedCommand == WorkerCommand::WriteConfig)
    steps.insert(steps.end(), {Step::RestoreOneShotBytes, Step::ShowVerificationTime});
  // An indicator read whose link never opened read nothing: it changes no
  // mode and no data.
  const bool indicatorRead = startedCommand == WorkerCommand::ReadIndicator && result != ExchangeResult::LinkFailed;
  // An indicator current read replaces the head of the buffer only; the
  // rings behind it must not stay with another indicator's head.
  if (indicatorRead) steps.push_back(Step::DropArchiveOfAnotherIndicator);
  // It leaves indicator data in the buffer even when it fails part-way.
  if (indicatorRead && result != ExchangeResult::Ok) steps.push_back(Step::SetIndicatorMode);
  if (result != ExchangeResult::Ok)
    PlanFailure(steps, startedCommand, result, cycleMode);
  else
    PlanSuccess(steps, startedCommand, cycleMode);
  // The caption of a stopped round would otherwise be the last status of
  // its link, which reads like a fault; a real fault keeps its caption.
  if (cycleStopped && (result == ExchangeResult::Ok || result == ExchangeResult::Cancelled)) {
    std::erase(steps, Step::CaptionReadOk);
    steps.push_back(Step::CaptionCycleStopped);
  }
  return steps;
}

}  // namespace vudero
