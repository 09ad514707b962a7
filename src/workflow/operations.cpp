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
  DeviceImages& images = dm.images;
  if (dm.worker.Suspended()) {
    if (command == WorkerCommand::ReadCurrent) images.indicatorMode = 0;
    if (command == WorkerCommand::ReadIndicatorArchive) ZeroIndicatorBuffer(images);
  }
  return dm.worker.Start(MakeCommandRecord(command, target, images));
}

bool StartConfigWrite(DataModule& dm, const LinkTarget& target, bool writeAll,
                      std::span<const DeviceField> commandBytes) {
  if (dm.worker.Suspended()) dm.worker.SetWriteAll(writeAll);
  return dm.worker.Start(MakeCommandRecord(WorkerCommand::WriteConfig, target, dm.images, commandBytes));
}

std::vector<Step> FinishOperation(DataModule& dm, WorkerCommand startedCommand, bool cycleMode, bool cycleStopped) {
  if (const auto mode = dm.worker.IndicatorModeLeft()) dm.images.indicatorMode = *mode;
  return PlanCompletion(startedCommand, dm.worker.GetResult(), cycleMode, cycleStopped);
}

bool RunImageStep(DeviceImages& images, Step step) {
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
