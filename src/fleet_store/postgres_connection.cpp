// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/postgres_connection.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {
namespace {

// Type oids of the values bound (pg_type.dat).
constexpr unsigned kByteaOid = 17;
constexpr unsigned kInt8Oid = 20;
constexpr unsigned kTextOid = 25;
constexpr unsigned kFloat8Oid = 701;

// libpq's messages end in a newline, which is stripped here; a null or blank message gets a fixed
// text, so an error never ends in an empty reason.
std::string Trimmed(const char* message) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "no message from the server" : text;
}

// A statement without rows reports COMMAND_OK and a query reports TUPLES_OK; every other status
// counts as a failure.
bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// -1 marks a character that is not a hex digit, which Blob refuses.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

PostgresStatement::PostgresStatement(pg_conn* connection, std::string_view sql) : connection_(connection), sql_(sql) {}

PostgresStatement::~PostgresStatement() { PQclear(result_); }

// Takes the result's message when there is a result, else the connection's, since PQexecParams can
// return no result at all; it always throws.
void PostgresStatement::Fail(std::string_view what) const {
  const char* message = result_ != nullptr ? PQresultErrorMessage(result_) : PQerrorMessage(connection_);
  throw StoreError(std::string(what) + " \"" + sql_ + "\": " + Trimmed(message));
}

// Indexes are 1-based like $1 in the SQL; binding a higher index grows the list, and the gaps hold
// what BindNull would set.
PostgresStatement::Parameter& PostgresStatement::At(int index) {
  if (index < 1) throw StoreError("no parameter " + std::to_string(index) + " in \"" + sql_ + "\"");
  if (parameters_.size() < static_cast<std::size_t>(index)) parameters_.resize(static_cast<std::size_t>(index));
  return parameters_[static_cast<std::size_t>(index) - 1];
}

// The number is sent in text form, typed int8, so the SQL needs no cast for it.
PostgresStatement& PostgresStatement::Bind(int index, std::int64_t value) {
  At(index) = {kInt8Oid, false, false, std::to_string(value)};
  return *this;
}

PostgresStatement& PostgresStatement::Bind(int index, std::string_view text) {
  At(index) = {kTextOid, false, false, std::string(text)};
  return *this;
}

// NaN is stored as NULL; seventeen significant digits write 0.1 as "0.10000000000000001".
PostgresStatement& PostgresStatement::BindReal(int index, std::optional<double> value) {
  if (!value || std::isnan(*value)) return BindNull(index);
  // Seventeen digits bring every double back as it was.
  std::array<char, 32> text{};
  const int size = std::snprintf(text.data(), text.size(), "%.17g", *value);
  At(index) = {kFloat8Oid, false, false, std::string(text.data(), static_cast<std::size_t>(size))};
  return *this;
}

// Only bytea goes in binary format, so the bytes are passed raw with their length and are never
// escaped.
PostgresStatement& PostgresStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
  At(index) = {kByteaOid, false, true, std::string(bytes.begin(), bytes.end())};
  return *this;
}

PostgresStatement& PostgresStatement::BindNull(int index) {
  At(index) = {};
  return *this;
}

// The first call after construction or Reset runs the statement with every bound parameter and
// lands on row 0; each later call moves one row on. It returns whether a row is current, so a
// statement without rows returns false at once.
bool PostgresStatement::Step() {
  if (row_ < 0) {
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Parameter& parameter : parameters_) {
      types.push_back(parameter.type);
      // A null value pointer is how libpq receives SQL NULL.
      values.push_back(parameter.null ? nullptr : parameter.bytes.data());
      lengths.push_back(static_cast<int>(parameter.bytes.size()));
      formats.push_back(parameter.binary ? 1 : 0);
    }
    PQclear(result_);
    // The last argument asks for every result column as text, which Int, Real, Text and Blob then
    // parse.
    result_ = PQexecParams(connection_, sql_.c_str(), static_cast<int>(parameters_.size()), types.data(), values.data(),
                           lengths.data(), formats.data(), 0);
    if (result_ == nullptr || !Succeeded(result_)) Fail("cannot run");
    row_ = 0;
  } else if (row_ < PQntuples(result_)) {
    ++row_;
  }
  return row_ < PQntuples(result_);
}

// Drops the result and every binding, so the statement can be bound afresh and run again.
void PostgresStatement::Reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
  parameters_.clear();
}

// Unlike Value, this does not check the row or column, so it belongs after a Step that returned
// true.
bool PostgresStatement::IsNull(int column) const { return PQgetisnull(result_, row_, column) != 0; }

// The view points into the result and lasts only until the next Step, Reset or destruction.
std::string_view PostgresStatement::Value(int column) const {
  if (result_ == nullptr || row_ < 0 || row_ >= PQntuples(result_) || column >= PQnfields(result_)) {
    throw StoreError("no column " + std::to_string(column) + " to read in \"" + sql_ + "\"");
  }
  return {PQgetvalue(result_, row_, column), static_cast<std::size_t>(PQgetlength(result_, row_, column))};
}

std::int64_t PostgresStatement::Int(int column) const {
  const std::string_view text = Value(column);
  std::int64_t value = 0;
  // The whole text must parse: "12a" or "" throws.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw StoreError("not a whole number: \"" + std::string(text) + "\" in \"" + sql_ + "\"");
  }
  return value;
}

double PostgresStatement::Real(int column) const {
  const std::string_view text = Value(column);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw StoreError("not a number: \"" + std::string(text) + "\" in \"" + sql_ + "\"");
  }
  return value;
}

// NULL reads as "", so only IsNull tells it from an empty text.
std::string PostgresStatement::Text(int column) const {
  if (IsNull(column)) return {};
  return std::string(Value(column));
}

// For example, "\x0aff" gives {0x0a, 0xff} and "\x" gives nothing; an odd length or a non-hex
// digit is refused.
std::vector<std::uint8_t> PostgresStatement::Blob(int column) const {
  if (IsNull(column)) return {};
  // bytea in its hex output: \x and two digits a byte.
  const std::string_view text = Value(column);
  if (!text.starts_with("\\x") || text.size() % 2 != 0) {
    throw StoreError("not bytea in hex in \"" + sql_ + "\"");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2 - 1);
  for (std::size_t i = 2; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw StoreError("not bytea in hex in \"" + sql_ + "\"");
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// PQcmdTuples gives the count as text for INSERT, UPDATE and DELETE and "" otherwise; a text that
// does not parse leaves 0.
std::int64_t PostgresStatement::Changes() const {
  if (result_ == nullptr) return 0;
  const std::string_view text = PQcmdTuples(result_);
  std::int64_t changes = 0;
  std::from_chars(text.data(), text.data() + text.size(), changes);
  return changes;
}

PostgresConnection::PostgresConnection(const std::string& url) {
  // The URL first, so that what follows it holds: the store's texts are UTF-8.
  const std::array<const char*, 4> keywords{"dbname", "client_encoding", "fallback_application_name", nullptr};
  const std::array<const char*, 4> values{url.c_str(), "UTF8", "vudero", nullptr};
  // The final 1 (expand_dbname) makes libpq parse the dbname value as the URI; keywords after it
  // override what the URI sets.
  connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (connection_ == nullptr) throw StoreError("cannot connect to the database: out of memory");
  if (PQstatus(connection_) != CONNECTION_OK) {
    // The reason is copied before PQfinish frees the connection that holds it.
    const std::string reason = Trimmed(PQerrorMessage(connection_));
    PQfinish(connection_);
    throw StoreError("cannot connect to the database: " + reason);
  }
  // Notices (a table that exists already) are not the user's business.
  PQsetNoticeProcessor(
      connection_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

// Each statement keeps the raw connection, so it must not outlive this object.
std::unique_ptr<SqlStatement> PostgresConnection::Statement(std::string_view sql) {
  return std::make_unique<PostgresStatement>(connection_, sql);
}

// Runs the statement and walks through its rows unread; a failure throws StoreError.
void PostgresConnection::Execute(std::string_view sql) {
  PostgresStatement statement(connection_, sql);
  while (statement.Step()) {
  }
}

// The pool asks this on each give-back and closes a connection that reports CONNECTION_BAD instead
// of reusing it.
bool PostgresConnection::Broken() const { return PQstatus(connection_) == CONNECTION_BAD; }

}  // namespace vudero::fleet
