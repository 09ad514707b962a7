// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/sqlite_connection.h"

#include <sqlite3.h>

#include <cmath>

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {
namespace {

// Long enough for another poller's or a status query's transaction.
constexpr int kBusyTimeoutMs = 30000;

// SQLite reads $1 as a parameter named "$1", numbered by its first use;
// ?1 is the first parameter wherever it stands.
std::string NumberedParameters(std::string_view sql) {
  // Works on a copy and replaces only the '$', so the digits stay: "a = $2 AND b = $1" becomes "a
  // = ?2 AND b = ?1", and the value bound to index 2 goes to the first spot.
  std::string text(sql);
  char quote = 0;
  // The loop stops one character short of the end because a '$' needs a digit after it, so a '$'
  // in the last position stays as it is.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i];
    // Inside a quoted literal or identifier nothing changes until the same quote character comes
    // again. A doubled quote such as 'it''s' closes the quote and opens it again, so the quoted
    // state stays right.
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '$' && text[i + 1] >= '0' && text[i + 1] <= '9') {
      text[i] = '?';
    }
  }
  return text;
}

// Every SQLite failure leaves as a StoreError with SQLite's own message after `what`. A null
// handle gives "out of memory" instead.
[[noreturn]] void ThrowFrom(sqlite3* db, std::string_view what) {
  throw StoreError(std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  const std::string numbered = NumberedParameters(sql);
  // With the explicit byte count SQLite reads no further than the given length, and with a null
  // tail pointer only the first statement in `sql` is compiled.
  if (sqlite3_prepare_v2(db_, numbered.data(), static_cast<int>(numbered.size()), &statement_, nullptr) != SQLITE_OK) {
    ThrowFrom(db_, "cannot prepare \"" + std::string(sql) + "\"");
  }
}

// Finalize also accepts the null handle that prepare leaves when `sql` holds only whitespace or
// comments.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::Fail(std::string_view what) const {
  // sqlite3_sql returns the renumbered text, so failures after prepare show '?N' where the caller
  // wrote '$N'.
  ThrowFrom(db_, std::string(what) + " in \"" + sqlite3_sql(statement_) + "\"");
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  // Parameter indexes count from 1. An index beyond the statement's highest parameter makes SQLite
  // return an error, and Fail throws it.
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail("cannot bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed storage does not need to outlive
  // this call.
  if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
    Fail("cannot bind");
  }
  return *this;
}

SqliteStatement& SqliteStatement::BindReal(int index, std::optional<double> value) {
  // An empty optional and NaN both bind NULL. For example, BindReal(2, 0.0 / 0.0) stores NULL, not
  // a real.
  const int rc = value && !std::isnan(*value) ? sqlite3_bind_double(statement_, index, *value)
                                              : sqlite3_bind_null(statement_, index);
  if (rc != SQLITE_OK) Fail("cannot bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
  // An empty span may have no data pointer, which SQLite would store as NULL.
  static const std::uint8_t kNothing = 0;
  const void* data = bytes.empty() ? &kNothing : bytes.data();
  if (sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) Fail("cannot bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) Fail("cannot bind");
  return *this;
}

// Returns true while a row is ready for the column getters and false once the statement has
// finished. Any other code throws, including a busy error after the busy timeout has run out.
bool SqliteStatement::Step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail("cannot run");
}

// Reset rewinds the statement so it can run again, and clear_bindings sets every parameter back to
// NULL, so a reused statement never carries a value from its last run.
void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// SQLite only reports the storage type reliably before a getter has converted the value, so call
// IsNull first.
bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

// A NULL column reads as 0 here and as 0.0 in Real.
std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::Text(int column) const {
  // The text pointer is fetched before the byte count, which is the order SQLite asks for. A NULL
  // column gives an empty string, so NULL and '' look the same here.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  // A zero-length blob comes back as a null pointer, so it becomes an empty vector, the same as
  // NULL.
  const int size = sqlite3_column_bytes(statement_, column);
  return data != nullptr ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

// Counts the rows changed by the connection's latest INSERT, UPDATE or DELETE, whichever statement
// ran it, so read it right after Step.
std::int64_t SqliteStatement::Changes() const { return sqlite3_changes64(db_); }

SqliteConnection::SqliteConnection(const std::string& path) {
  // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, so two threads must never use this
  // connection at the same time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can return a handle even when it fails, so the message is read from that
    // handle and the handle is closed. A null handle means the allocation failed.
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("cannot open the database \"" + path + "\": " + reason);
  }
  // Extended codes leave SQLITE_ROW and SQLITE_DONE as they are, so Step's comparisons still hold.
  sqlite3_extended_result_codes(db_, 1);
  // While another connection holds the lock, SQLite retries for up to 30 seconds before the call
  // fails with a busy error.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  try {
    // journal_mode answers with a row, so it goes through a statement; a
    // file that is no database fails here.
    auto wal = Prepare("PRAGMA journal_mode=WAL");
    // Steps through the single reply row until the statement is done.
    while (wal.Step()) {
    }
    // SQLite leaves foreign-key enforcement off on every new connection, so each connection has to
    // switch it on.
    Execute("PRAGMA foreign_keys=ON");
    // In WAL mode a crash of the process loses no committed transaction.
    Execute("PRAGMA synchronous=NORMAL");
  } catch (const StoreError& error) {
    // A constructor that throws runs no destructor, so the handle is closed here.
    sqlite3_close(db_);
    throw StoreError("cannot open the database \"" + path + "\": " + error.what());
  }
}

// SQLite will not close a connection while any statement from it is still unfinalized, so every
// SqliteStatement must be destroyed before this runs.
SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

// Runs only the first statement in `sql` to completion and discards any rows it returns.
void SqliteConnection::Execute(std::string_view sql) {
  auto statement = Prepare(sql);
  while (statement.Step()) {
  }
}

std::unique_ptr<SqlStatement> SqliteConnection::Statement(std::string_view sql) {
  // Returns a heap object for callers that only know the SqlStatement interface. Prepare returns
  // the concrete type by value.
  return std::make_unique<SqliteStatement>(db_, sql);
}

}  // namespace vudero::fleet
