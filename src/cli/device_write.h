// SPDX-License-Identifier: Apache-2.0
#pragma once
// The writing commands of the CLI. Each reads the device's configuration
// first, so the write compares against what the device holds now, then
// sends the changed windows (every window with --all) as the window's
// "Записать конфигурацию" does, and restores the one-shot bytes after it.

#include <string>

#include "cli/cli_options.h"

namespace vudero {

// Each returns the failure to report, or an empty text on success.
std::string RunWriteConfig(const WriteConfigOptions& options);
std::string RunSetClock(const SetClockOptions& options);
std::string RunClearArchives(const ClearArchivesOptions& options);

}  // namespace vudero
