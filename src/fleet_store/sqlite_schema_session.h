// SPDX-License-Identifier: Apache-2.0
#pragma once
// The migration steps on a SQLite connection.

#include "fleet_store/sql_schema_session.h"
#include "fleet_store/sqlite_connection.h"

namespace vudero::fleet {

using SqliteSchemaSession = SqlSchemaSession;

}  // namespace vudero::fleet
