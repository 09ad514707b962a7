// SPDX-License-Identifier: Apache-2.0
#pragma once
// The SQLite store: one connection handed to one thread at a time, WAL
// mode, so that a status query of another process reads while the poller
// writes.

#include <functional>
#include <memory>
#include <string>

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {

struct SqliteStoreHooks {
  // Called inside StorePoll's transaction, after everything is written and
  // before it commits: where a test stops the process to see that nothing
  // half-stored survives.
  std::function<void()> beforeCommit;
};

// Creates the file when missing and migrates it. Throws StoreError.
std::unique_ptr<FleetStore> OpenSqliteStore(const std::string& path, SqliteStoreHooks hooks = {});

}  // namespace vudero::fleet
