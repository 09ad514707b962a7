// SPDX-License-Identifier: Apache-2.0
#include "workflow/operations.h"

#include <algorithm>

#include "model/image_loading.h"
#include "workflow/command_records.h"
#include "workflow/image_steps.h"

namespace vudero {

void ZeroIndicatorBuffer(DeviceImages& images) {
  std::fill(images.indicatorArchiveBuffer.begin(), images.indicatorArchiveBuffer.end(), 0);
}

bool StartDeviceRead(DataModule& dm, WorkerCommand command, const LinkTarget& target) {
  // Forwards with empty plans, so the record keeps what MakeCommandRecord sets.
  return StartDeviceRead(dm, command, target, ReadPlans{});
}

bool StartDeviceRead(DataModule& dm, WorkerCommand command, const LinkTarget& target, ReadPlans plans) {
  DeviceImages& images = dm.images;
  // The images are prepared only when the worker is idle, so a running operation's buffers are
  // left as they are.
  if (dm.worker.Suspended()) {
    if (command == WorkerCommand::ReadCurrent) images.indicatorMode = 0;
    if (command == WorkerCommand::ReadIndicatorArchive) ZeroIndicatorBuffer(images);
  }
  CommandRecord record = MakeCommandRecord(command, target, images);
  // A plan is taken only for its own command; otherwise the record keeps what MakeCommandRecord
  // set.
  if (plans.records && command == WorkerCommand::ReadArchive) record.recordPlan = std::move(plans.records);
  if (plans.indicator && command == WorkerCommand::ReadIndicatorArchive)
    record.indicatorPlan = std::move(plans.indicator);
  return dm.worker.Start(std::move(record));
}

std::string OperationFailure(const std::string& operation, ExchangeResult result, const std::string& message) {
  // The number is CodeOf(result), and an empty message reads "no reply".
  return operation + " failed (" + std::to_string(CodeOf(result)) + "): " + (message.empty() ? "no reply" : message);
}

bool StartConfigWrite(DataModule& dm, const LinkTarget& target, bool writeAll,
                      std::span<const DeviceField> commandBytes) {
  // Changed only while idle, so a running operation keeps its setting.
  if (dm.worker.Suspended()) dm.worker.SetWriteAll(writeAll);
  return dm.worker.Start(MakeCommandRecord(WorkerCommand::WriteConfig, target, dm.images, commandBytes));
}

std::vector<Step> FinishOperation(DataModule& dm, WorkerCommand startedCommand, bool cycleMode, bool cycleStopped) {
  // The mode goes in before the planning, and only when the worker reports one; otherwise
  // indicatorMode stays.
  if (const auto mode = dm.worker.IndicatorModeLeft()) dm.images.indicatorMode = *mode;
  return PlanCompletion(startedCommand, dm.worker.GetResult(), cycleMode, cycleStopped);
}

bool RunImageStep(DeviceImages& images, Step step) {
  // Each case runs one image step; captions, display, pauses and starts reach the default and
  // return false, leaving them to the front end.
  switch (step) {
    case Step::RestoreOneShotBytes:
      RestoreOneShotBytes(images);
      return true;
    case Step::SettleWrittenImage:
      SettleWrittenImage(images);
      return true;
    case Step::SetIndicatorMode:
      images.indicatorMode = 1;
      return true;
    case Step::ClearIndicatorMode:
      images.indicatorMode = 0;
      return true;
    case Step::LoadConfigFromReceive:
      LoadReceivedDevice(images);
      return true;
    case Step::DropArchiveOfAnotherIndicator:
      DropArchiveOfAnotherIndicator(images);
      return true;
    case Step::CopyHeatArchive:
      CopyHeatArchive(images);
      return true;
    default:
      return false;
  }
}

}  // namespace vudero
