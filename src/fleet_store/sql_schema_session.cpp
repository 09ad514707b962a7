// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/sql_schema_session.h"

#include <ctime>

namespace vudero::fleet {

// A write transaction: two processes opening a new database at once
// migrate it one after the other.
void SqlSchemaSession::Begin() { transaction_.emplace(connection_, TransactionMode::Write); }

void SqlSchemaSession::Commit() {
  transaction_->Commit();
  transaction_.reset();
}

void SqlSchemaSession::Rollback() { transaction_.reset(); }

void SqlSchemaSession::Execute(const std::string& sql) { connection_.Execute(sql); }

int SqlSchemaSession::StoredVersion() {
  auto query = connection_.Statement("SELECT COALESCE(MAX(version), 0) FROM schema_version");
  query->Step();
  return static_cast<int>(query->Int(0));
}

void SqlSchemaSession::RecordVersion(int version) {
  connection_.Statement("INSERT INTO schema_version (version, applied_at) VALUES ($1, $2)")
      ->Bind(1, std::int64_t{version})
      .Bind(2, static_cast<std::int64_t>(std::time(nullptr)))
      .Step();
}

}  // namespace vudero::fleet
