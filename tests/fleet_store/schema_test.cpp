// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/schema.h"

#include <gtest/gtest.h>

#include <array>

#include "fleet_store/sqlite_connection.h"
#include "fleet_store/sqlite_schema_session.h"
#include "store_fixture.h"

namespace vudero::fleet::testing {
namespace {

int CountRows(SqliteConnection& connection, const std::string& table) {
  auto query = connection.Prepare("SELECT COUNT(*) FROM " + table);
  query.Step();
  return static_cast<int>(query.Int(0));
}

TEST_F(StoreTest, ANewDatabaseHasTheLatestSchemaAndANewerOneIsRefused) {
  EXPECT_EQ(Open()->SchemaVersion(), LatestSchemaVersion());
  const int newer = LatestSchemaVersion() + 7;
  {
    SqliteConnection connection(DbPath());
    connection.Prepare("INSERT INTO schema_version (version, applied_at) VALUES (?, 0)")
        .Bind(1, std::int64_t{newer})
        .Step();
  }
  try {
    Open();
    FAIL() << "a database of a newer program was opened";
  } catch (const StoreError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find(std::to_string(newer)), std::string::npos) << text;
    EXPECT_NE(text.find("newer than this program's " + std::to_string(LatestSchemaVersion())), std::string::npos)
        << text;
  }
}

TEST_F(StoreTest, MigrationsRunInOrderEachWhole) {
  constexpr std::array<std::string_view, 2> kFirst{"CREATE TABLE first_table (n INTEGER, b {blob})",
                                                   "INSERT INTO first_table (n) VALUES (1)"};
  constexpr std::array<std::string_view, 2> kBroken{"INSERT INTO first_table (n) VALUES (2)", "CREATE TABLE broken ("};
  constexpr std::array<std::string_view, 1> kMended{"INSERT INTO first_table (n) VALUES (3)"};
  const std::array<Migration, 2> broken{{{1, kFirst}, {2, kBroken}}};
  const std::array<Migration, 2> mended{{{1, kFirst}, {2, kMended}}};

  SqliteConnection connection(DbPath());
  SqliteSchemaSession session(connection);
  try {
    Migrate(session, broken, kSqliteDialect);
    FAIL() << "a broken migration passed";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("schema version 2"), std::string::npos) << error.what();
  }
  // The first migration stays; nothing of the broken one does.
  EXPECT_EQ(session.StoredVersion(), 1);
  EXPECT_EQ(CountRows(connection, "first_table"), 1);

  Migrate(session, mended, kSqliteDialect);
  EXPECT_EQ(session.StoredVersion(), 2);
  EXPECT_EQ(CountRows(connection, "first_table"), 2);
  // Run again, nothing is applied twice.
  Migrate(session, mended, kSqliteDialect);
  EXPECT_EQ(CountRows(connection, "first_table"), 2);
  EXPECT_EQ(CountRows(connection, "schema_version"), 2);
}

TEST(SqlDialect, NamesTheTypesOfEachDatabase) {
  const SqlDialect other{"SERIAL PRIMARY KEY", "BYTEA"};
  EXPECT_EQ(InDialect("CREATE TABLE t (id {row_id}, a {blob}, b {blob})", other),
            "CREATE TABLE t (id SERIAL PRIMARY KEY, a BYTEA, b BYTEA)");
}

}  // namespace
}  // namespace vudero::fleet::testing
