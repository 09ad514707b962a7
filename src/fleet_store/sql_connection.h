// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the store needs of a database connection, so that its logic is
// written once for every database behind it. Statements number their
// values $1, $2, ...; every failure is a StoreError.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fleet_store/schema.h"

namespace vudero::fleet {

class SqlStatement {
 public:
  virtual ~SqlStatement() = default;

  // Parameters count from 1, as in the statement's $1, $2, ...
  virtual SqlStatement& Bind(int index, std::int64_t value) = 0;
  virtual SqlStatement& Bind(int index, std::string_view text) = 0;
  // None is NULL, and so is a NaN: not every database keeps one.
  virtual SqlStatement& BindReal(int index, std::optional<double> value) = 0;
  virtual SqlStatement& BindBlob(int index, std::span<const std::uint8_t> bytes) = 0;
  virtual SqlStatement& BindNull(int index) = 0;

  // Runs the statement at the first call; true while a row is there to read.
  virtual bool Step() = 0;
  // Ready to be bound and run again.
  virtual void Reset() = 0;

  virtual bool IsNull(int column) const = 0;
  virtual std::int64_t Int(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual std::vector<std::uint8_t> Blob(int column) const = 0;
  // Rows the statement's last run inserted, changed or deleted.
  virtual std::int64_t Changes() const = 0;
};

enum class TransactionMode : std::uint8_t {
  // Statements that only read, on one snapshot of the database.
  Read,
  // Two writers wait for each other instead of failing when the reader
  // in one of them turns writer.
  Write,
};

// The few phrases databases spell differently.
struct SqlPhrases {
  std::string_view beginRead;
  std::string_view beginWrite;
  // Added to a SELECT of one row that the transaction will change: keeps
  // other writers off the row till it ends (SQLite's write transaction
  // holds the whole database already).
  std::string_view lockRow;
  // The same, but a row another transaction holds is left out of the
  // result at once instead of waited for.
  std::string_view lockRowOrSkip;
};

inline constexpr SqlPhrases kSqlitePhrases{"BEGIN DEFERRED", "BEGIN IMMEDIATE", "", ""};
inline constexpr SqlPhrases kPostgresPhrases{"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", "BEGIN", " FOR UPDATE",
                                             " FOR UPDATE SKIP LOCKED"};

// One connection, used by one thread at a time.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual std::unique_ptr<SqlStatement> Statement(std::string_view sql) = 0;
  // Statements without values (schema, transactions).
  virtual void Execute(std::string_view sql) = 0;
  virtual const SqlDialect& Dialect() const = 0;
  virtual const SqlPhrases& Phrases() const = 0;
  // True once the connection to the server is lost: it is not used again.
  virtual bool Broken() const { return false; }
};

// A transaction, rolled back unless committed.
class SqlTransaction {
 public:
  SqlTransaction(SqlConnection& connection, TransactionMode mode);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  void Commit();

 private:
  SqlConnection& connection_;
  bool open_ = true;
};

}  // namespace vudero::fleet
