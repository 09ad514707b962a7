// SPDX-License-Identifier: Apache-2.0
#pragma once
// The migration steps on a SQLite connection.

#include <optional>

#include "fleet_store/schema.h"
#include "fleet_store/sqlite_connection.h"

namespace vudero::fleet {

class SqliteSchemaSession final : public SchemaSession {
 public:
  explicit SqliteSchemaSession(SqliteConnection& connection) : connection_(connection) {}
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  void Execute(const std::string& sql) override;
  int StoredVersion() override;
  void RecordVersion(int version) override;

 private:
  SqliteConnection& connection_;
  std::optional<SqliteTransaction> transaction_;
};

}  // namespace vudero::fleet
