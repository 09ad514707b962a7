// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/sqlite_store.h"

#include "fleet_store/sql_schema_session.h"
#include "fleet_store/sql_store.h"
#include "fleet_store/sqlite_connection.h"

namespace vudero::fleet {

std::unique_ptr<FleetStore> OpenSqliteStore(const std::string& path, SqliteStoreHooks hooks) {
  // One connection: SQLite writes one transaction at a time anyway.
  auto pool = std::make_unique<ConnectionPool>([path] { return std::make_unique<SqliteConnection>(path); }, 1);
  {
    auto connection = pool->Borrow();
    SqlSchemaSession session(*connection);
    Migrate(session, StoreMigrations(), connection->Dialect());
  }
  return MakeSqlStore(std::move(pool), std::move(hooks.beforeCommit));
}

}  // namespace vudero::fleet
