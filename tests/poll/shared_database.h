// SPDX-License-Identifier: Apache-2.0
#pragma once
// The databases several pollers share in the end-to-end tests: a fresh one
// per test, its URL for the programs, and a plain query for the test to
// look into it (or to change it) without the program.

#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/postgres_server.h"

namespace vudero::testing {

class SharedDatabase {
 public:
  virtual ~SharedDatabase() = default;
  virtual std::string Url() const = 0;
  // Every row of one statement, each column as text ("" for NULL).
  virtual std::vector<std::vector<std::string>> Query(const std::string& sql) = 0;
};

class SqliteDatabase final : public SharedDatabase {
 public:
  explicit SqliteDatabase(std::filesystem::path path) : path_(std::move(path)) {}

  std::string Url() const override { return "sqlite:" + path_.string(); }

  std::vector<std::vector<std::string>> Query(const std::string& sql) override {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("cannot open " + path_.string());
    }
    // The pollers write meanwhile.
    sqlite3_busy_timeout(db, 60000);
    sqlite3_stmt* statement = nullptr;
    std::vector<std::vector<std::string>> rows;
    int step = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (step == SQLITE_OK || step == SQLITE_ROW) {
      step = sqlite3_step(statement);
      if (step != SQLITE_ROW) break;
      std::vector<std::string>& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
    }
    const std::string error = step == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!error.empty()) throw std::runtime_error(sql + ": " + error);
    return rows;
  }

 private:
  std::filesystem::path path_;
};

// An empty database of its own on the test process's PostgreSQL server.
class PostgresDatabase final : public SharedDatabase {
 public:
  PostgresDatabase() : url_(TemporaryPostgres::Shared().NewDatabaseUrl()) {}

  std::string Url() const override { return url_; }

  std::vector<std::vector<std::string>> Query(const std::string& sql) override {
    PGconn* connection = PQconnectdb(url_.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
      const std::string error = PQerrorMessage(connection);
      PQfinish(connection);
      throw std::runtime_error("cannot connect: " + error);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    std::vector<std::vector<std::string>> rows;
    const ExecStatusType status = PQresultStatus(result);
    const std::string error = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK ? "" : PQerrorMessage(connection);
    for (int row = 0; error.empty() && row < PQntuples(result); ++row) {
      std::vector<std::string>& columns = rows.emplace_back();
      for (int column = 0; column < PQnfields(result); ++column) columns.emplace_back(PQgetvalue(result, row, column));
    }
    PQclear(result);
    PQfinish(connection);
    if (!error.empty()) throw std::runtime_error(sql + ": " + error);
    return rows;
  }

 private:
  std::string url_;
};

struct DatabaseKind {
  std::string name;
  // A fresh database for a test working in `dir`.
  std::function<std::unique_ptr<SharedDatabase>(const std::filesystem::path& dir)> fresh;
};

inline void PrintTo(const DatabaseKind& kind, std::ostream* out) { *out << kind.name; }

inline std::vector<DatabaseKind> DatabaseKinds() {
  return {
      {"SQLite",
       [](const std::filesystem::path& dir) -> std::unique_ptr<SharedDatabase> {
         return std::make_unique<SqliteDatabase>(dir / "fleet.sqlite");
       }},
      {"PostgreSQL",
       [](const std::filesystem::path&) -> std::unique_ptr<SharedDatabase> {
         return std::make_unique<PostgresDatabase>();
       }},
  };
}

}  // namespace vudero::testing
