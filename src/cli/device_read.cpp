// SPDX-License-Identifier: Apache-2.0
#include "cli/device_read.h"

#include <chrono>
#include <iostream>

#include "cli/interruption.h"
#include "cli/operation_watch.h"
#include "cli/show_command.h"
#include "reports/data_files.h"
#include "workflow/operations.h"

namespace vudero {
namespace {

std::string Save(const std::string& name, const DeviceImages& images) {
  const SaveResult saved = SaveDataFile(name, images);
  return saved.ok ? std::string() : saved.caption;
}

}  // namespace

std::string StoppedText() { return "stopped"; }

std::string AwaitOperation(DataModule& dm, WorkerCommand command, const std::string& operation, Verbosity verbosity) {
  {
    OperationWatch watch(verbosity, std::cerr, StandardErrorIsTerminal());
    bool cancelled = false;
    for (;;) {
      // A stop asked for by a signal ends the worker at its next exchange, as Stop does.
      if (!cancelled && StopSignal() != 0) {
        dm.worker.CancelCommand();
        cancelled = true;
      }
      const bool done = dm.worker.WaitSuspended(std::chrono::milliseconds(100));
      watch.Show(dm.frames, dm.images.progressValue.load(), dm.worker.ErrorCount());
      if (done) break;
    }
  }
  // The image steps of the window's completion; the rest (captions,
  // panels, the display) has no place without a window.
  for (const Step step : FinishOperation(dm, command, false)) RunImageStep(dm.images, step);
  const ExchangeResult result = dm.worker.GetResult();
  if (result == ExchangeResult::Ok) return {};
  return OperationFailure(operation, result, dm.worker.GetMessage());
}

std::string ReadDevice(DataModule& dm, const LinkOptions& link, WorkerCommand command) {
  // Without a trace the read still goes on, but whoever reads the trace
  // afterwards must know why it is missing.
  if (const std::string error = dm.worker.TraceOpenError(); !error.empty()) {
    std::cerr << "vudero-cli: warning: cannot write the trace " << link.trace << ": " << error << "\n";
  }
  // What the window takes from the settings file at start-up.
  dm.worker.SetAttemptCount(link.attempts);
  dm.worker.SetPauseMs(link.pauseMs);
  if (StopSignal() != 0) return StoppedText();
  if (link.verbosity == Verbosity::Verbose) dm.worker.SetFrameObserver(&dm.frames);
  StartDeviceRead(dm, command, link.target);
  return AwaitOperation(dm, command, "read", link.verbosity);
}

std::string ReadHeatMeter(DataModule& dm, const LinkOptions& link, bool archive) {
  // A heat meter read starts by clearing the indicator mode, archive or not.
  dm.images.indicatorMode = 0;
  return ReadDevice(dm, link, archive ? WorkerCommand::ReadArchive : WorkerCommand::ReadCurrent);
}

std::string ReadIndicatorArchive(DataModule& dm, const LinkOptions& link, const ArchiveSpanSettings& span) {
  dm.images.archiveSpan = span;
  return ReadDevice(dm, link, WorkerCommand::ReadIndicatorArchive);
}

std::string RunRead(const ReadOptions& options) {
  DataModule dm(options.link.timing, options.link.trace);
  if (std::string failure = ReadHeatMeter(dm, options.link, options.archive); !failure.empty()) return failure;
  // A read stopped just after its end keeps the file as it was, like one stopped midway.
  if (StopSignal() != 0) return StoppedText();
  if (!options.save.empty()) {
    if (std::string failure = Save(options.save, dm.images); !failure.empty()) return failure;
  }
  if (options.json) PrintDeviceJson(dm.images, ShowOptions{}.unit, std::cout);
  return {};
}

std::string RunReadIndicator(const ReadIndicatorOptions& options) {
  DataModule dm(options.link.timing, options.link.trace);
  if (std::string failure = ReadIndicatorArchive(dm, options.link, options.span); !failure.empty()) return failure;
  if (StopSignal() != 0) return StoppedText();
  return Save(options.save, dm.images);
}

}  // namespace vudero
