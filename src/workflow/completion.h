// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the window does when the worker has finished an operation: an
// ordered list of steps, decided from the command that was started, its
// result and cycle mode. The window carries the steps out in this order.

#include <vector>

#include "link/exchange_codes.h"

namespace vudero {

enum class Step {
  RestoreOneShotBytes,   // command bytes of ConfigImage back from ConfigBase
  SettleWrittenImage,    // a whole write: the written image becomes the base
  ShowVerificationTime,  // `Poverka` shows the image again: the run it started is not repeated
  SetIndicatorMode,
  ClearIndicatorMode,
  ShowErrorCaption,
  LoadConfigFromReceive,          // ConfigImage and ConfigBase from ReceiveArea, reversed; another
                                  // device than the one loaded last drops the held archive
  DropArchiveOfAnotherIndicator,  // the rings go when the read brought another indicator
  CopyHeatArchive,                // HeatArchiveStore from ReceiveArea + 0x1000
  Display,                        // ChSys
  CaptionReadOk,
  CaptionConfigWritten,
  CaptionSerialWritten,
  CaptionCycleStopped,  // the user stopped "Текущие в цикле"
  PauseOneSecond,
  BumpNextSerial,  // NextSerial + 1, stored in the settings file
  // The next start, made as the window's handler called with no sender, so
  // that cycle mode stays as it is.
  StartCurrentRead,          // ReadTek: a heat meter current read (the cycle goes on, or the re-read)
  StartIndicatorRead,        // ButtonTekInd: an indicator current read (a failed cycle round again)
  StartIndicatorCycleRound,  // ButtonTekClkInd: the next indicator cycle round, hourly table emptied
  StartHeatArchiveRead,      // ReadArch: the heat meter's archive again
  ReturnToIdle,
};

// `cycleStopped`: the operation was a round of a cycle that the user stopped.
std::vector<Step> PlanCompletion(WorkerCommand startedCommand, ExchangeResult result, bool cycleMode,
                                 bool cycleStopped = false);

}  // namespace vudero
