// SPDX-License-Identifier: Apache-2.0
#pragma once
// One PostgreSQL connection (libpq) and its statements. Values go as text,
// blobs as binary; results come as text and are parsed exactly. Failures
// are StoreErrors with the server's or libpq's message, never the
// connection string.

#include <string>
#include <string_view>
#include <vector>

#include "fleet_store/sql_connection.h"

struct pg_conn;
struct pg_result;

namespace vudero::fleet {

class PostgresStatement final : public SqlStatement {
 public:
  PostgresStatement(pg_conn* connection, std::string_view sql);
  ~PostgresStatement() override;
  PostgresStatement(const PostgresStatement&) = delete;
  PostgresStatement& operator=(const PostgresStatement&) = delete;

  PostgresStatement& Bind(int index, std::int64_t value) override;
  PostgresStatement& Bind(int index, std::string_view text) override;
  PostgresStatement& BindReal(int index, std::optional<double> value) override;
  PostgresStatement& BindBlob(int index, std::span<const std::uint8_t> bytes) override;
  PostgresStatement& BindNull(int index) override;
  bool Step() override;
  void Reset() override;
  bool IsNull(int column) const override;
  std::int64_t Int(int column) const override;
  double Real(int column) const override;
  std::string Text(int column) const override;
  std::vector<std::uint8_t> Blob(int column) const override;
  std::int64_t Changes() const override;

 private:
  struct Parameter {
    unsigned type = 0;  // a type oid; 0 lets the server infer it
    bool null = true;
    bool binary = false;
    std::string bytes;
  };
  Parameter& At(int index);
  std::string_view Value(int column) const;
  [[noreturn]] void Fail(std::string_view what) const;

  pg_conn* connection_;
  std::string sql_;
  std::vector<Parameter> parameters_;
  pg_result* result_ = nullptr;
  int row_ = -1;  // the row Step reached; -1 before the statement ran
};

class PostgresConnection final : public SqlConnection {
 public:
  // `url` is a libpq connection URI or string.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  std::unique_ptr<SqlStatement> Statement(std::string_view sql) override;
  void Execute(std::string_view sql) override;
  const SqlDialect& Dialect() const override { return kPostgresDialect; }
  const SqlPhrases& Phrases() const override { return kPostgresPhrases; }
  bool Broken() const override;

 private:
  pg_conn* connection_ = nullptr;
};

}  // namespace vudero::fleet
