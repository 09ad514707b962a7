// SPDX-License-Identifier: Apache-2.0
#pragma once
// The commands of vudero-poll over the fleet's parts: each returns the
// program's exit status and prints its own failures.

#include "poll/poll_options.h"

namespace vudero::poll {

int RunRounds(const RunOptions& options);
int ShowStatus(const StatusOptions& options);
int ExportMeter(const StoredExportOptions& options);
int ImportConfig(const ImportOptions& options);
int MigrateStore(const MigrateOptions& options);

}  // namespace vudero::poll
