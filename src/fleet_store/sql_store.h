// SPDX-License-Identifier: Apache-2.0
#pragma once
// The store's logic, written once over SqlConnection: every database
// behind FleetStore runs these statements.

#include <functional>
#include <memory>

#include "fleet_store/connection_pool.h"
#include "fleet_store/fleet_store.h"

namespace vudero::fleet {

// Over a migrated database. `beforeCommit` runs inside StorePoll's
// transaction, after everything is written.
std::unique_ptr<FleetStore> MakeSqlStore(std::unique_ptr<ConnectionPool> pool, std::function<void()> beforeCommit = {});

}  // namespace vudero::fleet
