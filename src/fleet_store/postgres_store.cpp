// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/postgres_store.h"

#include <libpq-fe.h>

#include "fleet_store/postgres_connection.h"
#include "fleet_store/sql_schema_session.h"
#include "fleet_store/sql_store.h"

namespace vudero::fleet {
namespace {

// Enough that the reading threads of one poller store at once.
constexpr std::size_t kMostConnections = 8;

// Held while one process migrates: two that open a fresh database at
// once would both create its first table.
constexpr char kMigrationLock[] = "SELECT pg_advisory_lock(5645634501)";
constexpr char kMigrationUnlock[] = "SELECT pg_advisory_unlock(5645634501)";

constexpr char kUseAPasswordFile[] =
    "a PostgreSQL address must not hold a password, which anyone could read in the process list: name a password "
    "file in it (passfile=PATH), or use ~/.pgpass, PGPASSFILE or PGPASSWORD";

// libpq quotes the parts of an address it cannot read, which might be a
// password: they are left out.
std::string WithoutQuotedParts(const std::string& message) {
  std::string text;
  bool quoted = false;
  for (const char c : message) {
    if (c == '"') {
      if (!quoted) text += "\"…\"";
      quoted = !quoted;
    } else if (!quoted && c != '\n') {
      text += c;
    }
  }
  return text;
}

}  // namespace

void CheckPostgresUrl(const std::string& url) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
  if (options == nullptr) {
    const std::string reason = error != nullptr ? WithoutQuotedParts(error) : "out of memory";
    PQfreemem(error);
    throw StoreError("cannot read the PostgreSQL address: " + reason);
  }
  bool password = false;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (std::string_view(option->keyword) == "password" && option->val != nullptr) password = true;
  }
  PQconninfoFree(options);
  if (password) throw StoreError(kUseAPasswordFile);
}

std::unique_ptr<FleetStore> OpenPostgresStore(const std::string& url) {
  CheckPostgresUrl(url);
  auto pool =
      std::make_unique<ConnectionPool>([url] { return std::make_unique<PostgresConnection>(url); }, kMostConnections);
  {
    auto connection = pool->Borrow();
    // A session's lock: when a migration fails, the pool closes the
    // connection as the error leaves, which ends the lock too.
    connection->Execute(kMigrationLock);
    SqlSchemaSession session(*connection);
    Migrate(session, StoreMigrations(), connection->Dialect());
    connection->Execute(kMigrationUnlock);
  }
  return MakeSqlStore(std::move(pool));
}

}  // namespace vudero::fleet
