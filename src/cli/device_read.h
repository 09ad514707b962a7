// SPDX-License-Identifier: Apache-2.0
#pragma once
// A reading command of the CLI: one operation of the worker, then the
// completion's image steps and the data file save, as the window would do
// them after "Прочитать" and "Сохранить...".

#include <string>

#include "cli/cli_options.h"
#include "workflow/data_module.h"

namespace vudero {

// Waits for the started `command` to end, showing on standard error what
// `verbosity` asks for and cancelling it when a signal asks to stop, and
// applies the completion's image steps. Returns "<operation> failed (code):
// message", or an empty text.
std::string AwaitOperation(DataModule& dm, WorkerCommand command, const std::string& operation,
                           Verbosity verbosity = Verbosity::Normal);

// The failure of a command stopped before its operation began.
std::string StoppedText();

// Runs one read command to its end (the worker's own retry budgets bound
// it) and applies the completion's image steps. Returns the failure, or
// an empty text.
std::string ReadDevice(DataModule& dm, const LinkOptions& link, WorkerCommand command);

// "Прочитать текущие" (or with `archive` "Прочитать архив") of a heat meter.
std::string ReadHeatMeter(DataModule& dm, const LinkOptions& link, bool archive);
// "Прочитать архив" of an indicator: its memory head and the spans of `span`.
std::string ReadIndicatorArchive(DataModule& dm, const LinkOptions& link, const ArchiveSpanSettings& span);

// Each returns the failure to report, or an empty text on success.
std::string RunRead(const ReadOptions& options);
std::string RunReadIndicator(const ReadIndicatorOptions& options);

}  // namespace vudero
