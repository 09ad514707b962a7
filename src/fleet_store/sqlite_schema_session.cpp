// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/sqlite_schema_session.h"

#include <ctime>

namespace vudero::fleet {

// A write transaction: two processes opening a new database at once
// migrate it one after the other.
void SqliteSchemaSession::Begin() { transaction_.emplace(connection_, TransactionMode::Write); }

void SqliteSchemaSession::Commit() {
  transaction_->Commit();
  transaction_.reset();
}

void SqliteSchemaSession::Rollback() { transaction_.reset(); }

void SqliteSchemaSession::Execute(const std::string& sql) { connection_.Execute(sql); }

int SqliteSchemaSession::StoredVersion() {
  auto query = connection_.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
  query.Step();
  return static_cast<int>(query.Int(0));
}

void SqliteSchemaSession::RecordVersion(int version) {
  connection_.Prepare("INSERT INTO schema_version (version, applied_at) VALUES (?, ?)")
      .Bind(1, std::int64_t{version})
      .Bind(2, static_cast<std::int64_t>(std::time(nullptr)))
      .Step();
}

}  // namespace vudero::fleet
