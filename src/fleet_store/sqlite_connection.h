// SPDX-License-Identifier: Apache-2.0
#pragma once
// One SQLite connection and its statements, every failure a StoreError.
// Values always go in through bound parameters.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vudero::fleet {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters count from 1, as in the statement's `?`s.
  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view text);
  // None is NULL; SQLite stores a NaN as NULL too.
  SqliteStatement& BindReal(int index, std::optional<double> value);
  SqliteStatement& BindBlob(int index, std::span<const std::uint8_t> bytes);
  SqliteStatement& BindNull(int index);

  // True while a row is there to read.
  bool Step();
  // Ready to be bound and run again.
  void Reset();

  bool IsNull(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::vector<std::uint8_t> Blob(int column) const;

 private:
  [[noreturn]] void Fail(std::string_view what) const;
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteConnection {
 public:
  // Opens or creates the file; WAL, foreign keys and a busy timeout on.
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Statements without values (schema, pragmas, transactions).
  void Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  std::int64_t LastInsertId() const;
  // Rows the last statement inserted, changed or deleted.
  std::int64_t Changes() const;

 private:
  sqlite3* db_ = nullptr;
};

enum class TransactionMode : std::uint8_t {
  // Statements that only read, on one snapshot of the database.
  Read,
  // Takes the write lock at its start, so that two writers wait for each
  // other instead of failing when the reader in one of them turns writer.
  Write,
};

// A transaction, rolled back unless committed.
class SqliteTransaction {
 public:
  SqliteTransaction(SqliteConnection& connection, TransactionMode mode);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteConnection& connection_;
  bool open_ = true;
};

}  // namespace vudero::fleet
