// SPDX-License-Identifier: Apache-2.0
#pragma once
// The PostgreSQL store: several pollers, each with a few connections, on
// one database.

#include <memory>
#include <string>

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {

// Refuses a URL that holds a password (it would show in the process list)
// or that libpq cannot read; the message never holds the password.
void CheckPostgresUrl(const std::string& url);

// Connects, migrates the database (one process at a time) and keeps up to
// eight connections. Throws StoreError.
std::unique_ptr<FleetStore> OpenPostgresStore(const std::string& url);

}  // namespace vudero::fleet
