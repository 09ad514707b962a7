// SPDX-License-Identifier: Apache-2.0
#pragma once
// The migration steps on any connection.

#include <optional>

#include "fleet_store/schema.h"
#include "fleet_store/sql_connection.h"

namespace vudero::fleet {

// Runs Migrate's steps on one SqlConnection: Begin holds a write SqlTransaction in an optional,
// Commit commits and drops it, and Rollback only drops it, whose destructor then rolls back;
// versions live in schema_version.
class SqlSchemaSession final : public SchemaSession {
 public:
  explicit SqlSchemaSession(SqlConnection& connection) : connection_(connection) {}
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  void Execute(const std::string& sql) override;
  int StoredVersion() override;
  void RecordVersion(int version) override;

 private:
  SqlConnection& connection_;
  std::optional<SqlTransaction> transaction_;
};

}  // namespace vudero::fleet
