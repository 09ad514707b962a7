// SPDX-License-Identifier: Apache-2.0
#pragma once
// One SQLite connection and its statements, every failure a StoreError.
// Values always go in through bound parameters, numbered ?N or $N.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fleet_store/sql_connection.h"

// These forward declarations keep <sqlite3.h> out of every file that includes this header.
struct sqlite3;
struct sqlite3_stmt;

namespace vudero::fleet {

// Owns one prepared statement and borrows the connection handle, which must outlive it. Bind calls
// return *this so they chain, as in Prepare(sql).Bind(1, x).Step().
class SqliteStatement final : public SqlStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement() override;
  // Copying is deleted so that two objects never finalize the same statement. No move is declared
  // either, so Prepare's by-value return relies on guaranteed copy elision.
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, std::int64_t value) override;
  SqliteStatement& Bind(int index, std::string_view text) override;
  SqliteStatement& BindReal(int index, std::optional<double> value) override;
  SqliteStatement& BindBlob(int index, std::span<const std::uint8_t> bytes) override;
  SqliteStatement& BindNull(int index) override;
  bool Step() override;
  void Reset() override;
  bool IsNull(int column) const override;
  std::int64_t Int(int column) const override;
  double Real(int column) const override;
  std::string Text(int column) const override;
  std::vector<std::uint8_t> Blob(int column) const override;
  std::int64_t Changes() const override;

 private:
  // Always throws a StoreError that names the statement's text.
  [[noreturn]] void Fail(std::string_view what) const;
  sqlite3* db_;
  // Stays null when the text compiled to no statement.
  sqlite3_stmt* statement_ = nullptr;
};

// Owns the handle, which the destructor closes. Copying is deleted so that only one object closes
// it.
class SqliteConnection final : public SqlConnection {
 public:
  // Opens or creates the file; WAL, foreign keys and a busy timeout on.
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Execute(std::string_view sql) override;
  // Builds the statement in place for the caller, so `auto s = Prepare(sql);` works even though
  // the type cannot be copied.
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  std::unique_ptr<SqlStatement> Statement(std::string_view sql) override;
  const SqlDialect& Dialect() const override { return kSqliteDialect; }
  const SqlPhrases& Phrases() const override { return kSqlitePhrases; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace vudero::fleet
