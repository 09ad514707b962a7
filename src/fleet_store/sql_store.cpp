// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/sql_store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "fleet_store/sql_schema_session.h"

namespace vudero::fleet {
namespace {

// A record is the same record wherever the ring holds it; events are told
// apart by their position too.
constexpr std::int64_t kRecordKeyPosition = -1;

// Events put their ring position into the unique key, so two events that share a second stay
// distinct. Records use -1, so the same record found at another ring position collides with the
// stored row and is skipped by ON CONFLICT DO NOTHING.
std::int64_t KeyPosition(const ArchiveEntry& entry) {
  return entry.kind == EntryKind::Events ? entry.position : kRecordKeyPosition;
}

// Checks that the value lies in [0, kEntryKinds) before the cast, so a bad kind throws StoreError
// instead of indexing past the per-kind arrays that callers fill with the result.
EntryKind KindFrom(std::int64_t stored) {
  if (stored < 0 || stored >= kEntryKinds) throw StoreError("unknown archive kind " + std::to_string(stored));
  return static_cast<EntryKind>(stored);
}

// Maps each known stored integer back to its PollResult. Any other value, such as one no reader
// here knows, throws instead of becoming an unnamed enum value.
PollResult ResultFrom(std::int64_t stored) {
  switch (stored) {
    case static_cast<int>(PollResult::Ok):
      return PollResult::Ok;
    case static_cast<int>(PollResult::Failed):
      return PollResult::Failed;
    case static_cast<int>(PollResult::Stopped):
      return PollResult::Stopped;
    default:
      throw StoreError("unknown poll result " + std::to_string(stored));
  }
}

// Stores the enum's underlying int, and ResultFrom is its inverse. StorePoll sends a result
// through both, so an unknown result is refused before anything is written.
std::int64_t Stored(PollResult result) { return static_cast<int>(result); }

// Rows go in many to a statement: to a database across a network each
// statement is a round trip, and a heat meter's first read brings some
// seven thousand entries. Both databases take far more values than a
// batch binds (SQLite 32766, PostgreSQL 65535).
constexpr std::size_t kEntriesPerStatement = 500;
// Columns per row in the archive_entries and current_values multi-row inserts. Each must equal
// both the number of Bind calls per row and the parameter stride its loop adds.
constexpr int kEntryColumns = 7;
constexpr int kCurrentValueColumns = 7;

// "($1, $2), ($3, $4)" for two rows of two columns.
std::string ValueRows(std::size_t rows, int columns) {
  std::string text;
  // Reserves about seven characters per placeholder, such as "$12, ". This is only a size guess:
  // the string grows past it when needed.
  text.reserve(rows * static_cast<std::size_t>(columns) * 7);
  // Numbers run on across rows, so with 7 columns the second row starts at $8. This matches the
  // parameter += columns stride in the callers' bind loops.
  int parameter = 1;
  for (std::size_t row = 0; row < rows; ++row) {
    text += row == 0 ? "(" : ", (";
    for (int column = 0; column < columns; ++column) {
      if (column > 0) text += ", ";
      text += "$" + std::to_string(parameter++);
    }
    text += ")";
  }
  return text;
}

// A NULL column becomes nullopt, so a missing site or serial stays distinct from an empty string.
std::optional<std::string> OptionalText(const SqlStatement& row, int column) {
  return row.IsNull(column) ? std::nullopt : std::optional<std::string>(row.Text(column));
}

// A meter's definition as the first columns of a query on meters `m`.
constexpr std::string_view kDefinitionColumns = "m.meter_id, m.link, m.address, m.indicator_system, m.site, m.line_key";
// The number of columns in kDefinitionColumns. Queries that put those columns first index the
// columns after them from this count.
constexpr int kDefinitionColumnCount = 6;

// Reads columns 0 to 5 in the order of kDefinitionColumns. Only site (column 4) is read as
// possibly NULL.
MeterDefinition DefinitionFrom(const SqlStatement& row) {
  return {row.Text(0),          row.Text(1), static_cast<int>(row.Int(2)), static_cast<int>(row.Int(3)),
          OptionalText(row, 4), row.Text(5)};
}

// Clears the lease only while this poller still holds it. If another poller has since taken the
// meter, its lease stays, and changing zero rows is not an error.
void EndLease(SqlConnection& db, const std::string& meterId, const std::string& poller) {
  db.Statement("UPDATE meters SET lease_poller = NULL, lease_until = NULL WHERE meter_id = $1 AND lease_poller = $2")
      ->Bind(1, meterId)
      .Bind(2, poller)
      .Step();
}

// Counts Failed polls with an id above lastOkId. Stopped polls neither add to the run nor end it,
// because only Failed rows are counted and only Ok rows give lastOkId. With 0, every failure with
// a larger id counts.
int FailuresAfter(SqlConnection& db, const std::string& meterId, std::int64_t lastOkId) {
  auto query = db.Statement("SELECT COUNT(*) FROM polls WHERE meter_id = $1 AND result = $2 AND poll_id > $3");
  query->Bind(1, meterId).Bind(2, Stored(PollResult::Failed)).Bind(3, lastOkId).Step();
  return static_cast<int>(query->Int(0));
}

// Gives for one meter the same two figures as the subqueries in Histories: when the newest poll by
// id ended (left unset if there is none), and the failures since the newest success.
PollHistory HistoryOf(SqlConnection& db, const std::string& meterId) {
  PollHistory history;
  auto last = db.Statement("SELECT ended FROM polls WHERE meter_id = $1 ORDER BY poll_id DESC LIMIT 1");
  last->Bind(1, meterId);
  if (last->Step()) history.lastAttemptEnded = last->Int(0);
  // MAX over no rows still yields one row holding NULL. That is why the result is tested with
  // IsNull and not by what Step returns.
  auto ok = db.Statement("SELECT MAX(poll_id) FROM polls WHERE meter_id = $1 AND result = $2");
  ok->Bind(1, meterId).Bind(2, Stored(PollResult::Ok)).Step();
  history.failuresInRow = FailuresAfter(db, meterId, ok->IsNull(0) ? 0 : ok->Int(0));
  return history;
}

// Step's result is not checked here: callers pass ids they have just read from polls in the same
// transaction. The column order follows PollRecord's fields.
PollRecord LoadPoll(SqlConnection& db, std::int64_t pollId) {
  auto query = db.Statement(
      "SELECT meter_id, started, ended, result, message, bytes_moved, attempts, poller FROM polls WHERE poll_id = $1");
  query->Bind(1, pollId);
  query->Step();
  return {query->Text(0),
          query->Int(1),
          query->Int(2),
          ResultFrom(query->Int(3)),
          query->Text(4),
          static_cast<std::uint64_t>(query->Int(5)),
          static_cast<int>(query->Int(6)),
          query->Text(7)};
}

// The series of a serial number and system; none before its first entry.
std::optional<std::int64_t> SeriesId(SqlConnection& db, const std::string& serial, std::int64_t system) {
  // series is UNIQUE on (serial, indicator_system), so at most one row comes back.
  auto query = db.Statement("SELECT series_id FROM series WHERE serial = $1 AND indicator_system = $2");
  query->Bind(1, serial).Bind(2, system);
  return query->Step() ? std::optional<std::int64_t>(query->Int(0)) : std::nullopt;
}

// Kinds without an entry_counts row stay 0. A serial and system with no series yet give all zeros
// without reading counts.
std::array<std::int64_t, kEntryKinds> CountEntries(SqlConnection& db, const std::string& serial, int system) {
  std::array<std::int64_t, kEntryKinds> counts{};
  const auto series = SeriesId(db, serial, system);
  if (!series) return counts;
  auto query = db.Statement("SELECT kind, stored FROM entry_counts WHERE series_id = $1");
  query->Bind(1, *series);
  while (query->Step()) counts[static_cast<std::size_t>(KindFrom(query->Int(0)))] = query->Int(1);
  return counts;
}

// Earlier serial numbers come in the order their changes were noted, by ascending change_id.
std::vector<std::string> EarlierSerials(SqlConnection& db, const std::string& meterId) {
  std::vector<std::string> serials;
  auto query = db.Statement("SELECT old_serial FROM serial_changes WHERE meter_id = $1 ORDER BY change_id");
  query->Bind(1, meterId);
  while (query->Step()) serials.push_back(query->Text(0));
  return serials;
}

// ordinal keeps the order the values had in the reading. A NULL number becomes nullopt, the same
// way BindReal stored a missing value or a NaN.
std::vector<CurrentValue> LoadCurrent(SqlConnection& db, const std::string& meterId) {
  std::vector<CurrentValue> values;
  auto query = db.Statement(
      "SELECT value_key, shown_text, number, unit FROM current_values WHERE meter_id = $1 ORDER BY ordinal");
  query->Bind(1, meterId);
  while (query->Step()) {
    values.push_back({query->Text(0), query->Text(1),
                      query->IsNull(2) ? std::nullopt : std::optional<double>(query->Real(2)), query->Text(3)});
  }
  return values;
}

// For each position, the entry stored there last.
std::vector<ArchiveEntry> LoadEntries(SqlConnection& db, const std::string& serial, int system) {
  std::vector<ArchiveEntry> entries;
  const auto series = SeriesId(db, serial, system);
  if (!series) return entries;
  // For each memory_position only the row with the highest entry_id is returned. So when a ring
  // slot was stored more than once, the result holds a single entry for it, sorted by position.
  auto query = db.Statement(
      "SELECT kind, period_end, memory_position, entry_bytes FROM archive_entries WHERE entry_id IN "
      "(SELECT MAX(entry_id) FROM archive_entries WHERE series_id = $1 GROUP BY memory_position) "
      "ORDER BY memory_position");
  query->Bind(1, *series);
  while (query->Step()) {
    entries.push_back({KindFrom(query->Int(0)), query->Int(1), query->Int(2), query->Blob(3)});
  }
  return entries;
}

// Inside a write transaction.
void RegisterMeters(SqlConnection& db, const std::vector<MeterDefinition>& meters) {
  // Meters no longer configured follow the configured ones.
  db.Statement("UPDATE meters SET config_order = $1")->Bind(1, static_cast<std::int64_t>(meters.size())).Step();
  // Prepared once and rebound for each meter after Reset. On conflict only the definition columns
  // change, so an existing meter keeps its serial, its lease and its history.
  auto upsert = db.Statement(
      "INSERT INTO meters (meter_id, link, address, indicator_system, site, config_order, line_key) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (meter_id) DO UPDATE SET link = excluded.link, "
      "address = excluded.address, indicator_system = excluded.indicator_system, site = excluded.site, "
      "config_order = excluded.config_order, line_key = excluded.line_key");
  // Configured meters get orders 0 to n-1 in list order. With three meters configured, a meter
  // missing from the list keeps the 3 set above, so Status lists it after them.
  std::int64_t order = 0;
  for (const MeterDefinition& meter : meters) {
    upsert->Bind(1, meter.id)
        .Bind(2, meter.link)
        .Bind(3, std::int64_t{meter.address})
        .Bind(4, std::int64_t{meter.system});
    // A meter without a site is stored as NULL, and ClaimMeter's site check lets any poller claim
    // it.
    if (meter.site) {
      upsert->Bind(5, *meter.site);
    } else {
      upsert->BindNull(5);
    }
    upsert->Bind(6, order++).Bind(7, meter.line).Step();
    // Resets the statement so it can take the next meter's values.
    upsert->Reset();
  }
}

// Stores the reading of a successful poll inside StorePoll's transaction, with the meter's row
// locked. In order it writes a serial change note, the meter's serial, the replaced current
// values, the upserted head, and then the archive entries and their counts.
void StoreReading(SqlConnection& db, const PollRecord& poll, std::int64_t pollId, std::int64_t system,
                  const std::optional<std::string>& lastSerial, const MeterReading& reading) {
  // No change is noted on the first reading (lastSerial is NULL) or when the serial number is
  // unchanged.
  if (lastSerial && *lastSerial != reading.serial) {
    db.Statement("INSERT INTO serial_changes (meter_id, old_serial, new_serial, noted_at) VALUES ($1, $2, $3, $4)")
        ->Bind(1, poll.meterId)
        .Bind(2, *lastSerial)
        .Bind(3, reading.serial)
        .Bind(4, poll.ended)
        .Step();
  }
  db.Statement("UPDATE meters SET serial = $1 WHERE meter_id = $2")
      ->Bind(1, reading.serial)
      .Bind(2, poll.meterId)
      .Step();

  // Only the latest success's values are kept: the old rows are deleted, then the new ones go in
  // with one multi-row insert.
  db.Statement("DELETE FROM current_values WHERE meter_id = $1")->Bind(1, poll.meterId).Step();
  if (!reading.current.empty()) {
    auto values = db.Statement(
        "INSERT INTO current_values (meter_id, ordinal, poll_id, value_key, shown_text, number, unit) VALUES " +
        ValueRows(reading.current.size(), kCurrentValueColumns));
    // Each value takes 7 parameters. For example, the second value binds $8 to $14 with ordinal 1.
    int parameter = 1;
    std::int64_t ordinal = 0;
    for (const CurrentValue& current : reading.current) {
      values->Bind(parameter, poll.meterId)
          .Bind(parameter + 1, ordinal++)
          .Bind(parameter + 2, pollId)
          .Bind(parameter + 3, current.key)
          .Bind(parameter + 4, current.text)
          .BindReal(parameter + 5, current.value)
          .Bind(parameter + 6, current.unit);
      parameter += kCurrentValueColumns;
    }
    values->Step();
  }

  // One heads row per meter, overwritten by each success. Cursor and LoadMeter read this row.
  db.Statement(
        "INSERT INTO heads (meter_id, poll_id, serial, device_name, head, cursor_text, read_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (meter_id) DO UPDATE SET poll_id = excluded.poll_id, "
        "serial = excluded.serial, device_name = excluded.device_name, head = excluded.head, "
        "cursor_text = excluded.cursor_text, read_at = excluded.read_at")
      ->Bind(1, poll.meterId)
      .Bind(2, pollId)
      .Bind(3, reading.serial)
      .Bind(4, reading.deviceName)
      .BindBlob(5, reading.head)
      .Bind(6, reading.cursor)
      .Bind(7, poll.ended)
      .Step();

  // A reading without entries leaves series and entry_counts untouched, so no empty series is
  // created.
  if (reading.entries.empty()) return;
  // Another poller may store the same series at this moment: the one
  // that comes second waits for the first's row and leaves it.
  db.Statement("INSERT INTO series (serial, indicator_system) VALUES ($1, $2) ON CONFLICT DO NOTHING")
      ->Bind(1, reading.serial)
      .Bind(2, system)
      .Step();
  // The series row is now there, inserted just above or already present, so the lookup finds it.
  const std::int64_t series = *SeriesId(db, reading.serial, system);
  // An entry already stored under its key stays as it was first stored;
  // the rows a batch returns are the ones it added.
  std::array<std::int64_t, kEntryKinds> added{};
  const std::span<const ArchiveEntry> entries(reading.entries);
  // Batches of up to 500 entries. For example, 7,010 entries take 15 statements: fourteen with
  // 3,500 parameters each, and a last one with 10 entries and 70 parameters.
  for (std::size_t first = 0; first < entries.size(); first += kEntriesPerStatement) {
    const auto batch = entries.subspan(first, std::min(kEntriesPerStatement, entries.size() - first));
    auto insert = db.Statement(
        "INSERT INTO archive_entries (series_id, kind, period_end, key_position, memory_position, entry_bytes, "
        "poll_id) VALUES " +
        ValueRows(batch.size(), kEntryColumns) + " ON CONFLICT DO NOTHING RETURNING kind");
    int parameter = 1;
    for (const ArchiveEntry& archived : batch) {
      // The kind goes through KindFrom, so an out-of-range kind throws before any of the batch is
      // stored.
      insert->Bind(parameter, series)
          .Bind(parameter + 1, std::int64_t{static_cast<int>(KindFrom(static_cast<std::int64_t>(archived.kind)))})
          .Bind(parameter + 2, archived.periodEnd)
          .Bind(parameter + 3, KeyPosition(archived))
          .Bind(parameter + 4, archived.position)
          .BindBlob(parameter + 5, archived.bytes)
          .Bind(parameter + 6, pollId);
      parameter += kEntryColumns;
    }
    while (insert->Step()) ++added[static_cast<std::size_t>(KindFrom(insert->Int(0)))];
  }
  // Adds only the rows the inserts returned, which are the ones actually added. Re-reading entries
  // already stored therefore leaves the counts as they were, and each series and kind keeps its
  // total without a COUNT over archive_entries.
  auto count = db.Statement(
      "INSERT INTO entry_counts (series_id, kind, stored) VALUES ($1, $2, $3) "
      "ON CONFLICT (series_id, kind) DO UPDATE SET stored = entry_counts.stored + excluded.stored");
  for (int kind = 0; kind < kEntryKinds; ++kind) {
    // Kinds with nothing new are skipped, so no zero-count rows are written.
    if (added[static_cast<std::size_t>(kind)] == 0) continue;
    count->Bind(1, series).Bind(2, std::int64_t{kind}).Bind(3, added[static_cast<std::size_t>(kind)]).Step();
    count->Reset();
  }
}

// FleetStore over a connection pool. Each call borrows one connection for its whole run and wraps
// multi-statement work in a SqlTransaction, which rolls back if an exception leaves before Commit.
class SqlStore final : public FleetStore {
 public:
  // beforeCommit may be empty. When it is set, only StorePoll calls it, just before its commit.
  SqlStore(std::unique_ptr<ConnectionPool> pool, std::function<void()> beforeCommit)
      : pool_(std::move(pool)), beforeCommit_(std::move(beforeCommit)) {}

  // Reads schema_version with no transaction of its own; an empty table gives 0.
  int SchemaVersion() override {
    auto db = pool_->Borrow();
    return SqlSchemaSession(*db).StoredVersion();
  }

  void SyncMeters(const std::vector<MeterDefinition>& meters) override {
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Write);
    RegisterMeters(*db, meters);
    transaction.Commit();
  }

  // The config row and the meters it defines are committed together or not at all.
  void ImportConfig(const StoredConfig& config, const std::vector<MeterDefinition>& meters) override {
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Write);
    db->Statement("INSERT INTO fleet_configs (imported_at, source_name, config_text) VALUES ($1, $2, $3)")
        ->Bind(1, config.importedAt)
        .Bind(2, config.source)
        .Bind(3, config.text)
        .Step();
    RegisterMeters(*db, meters);
    transaction.Commit();
  }

  // The newest row by config_id is the configuration in force; gives nullopt when none has been
  // imported.
  std::optional<StoredConfig> LoadConfig() override {
    auto db = pool_->Borrow();
    auto query = db->Statement(
        "SELECT config_text, source_name, imported_at FROM fleet_configs ORDER BY config_id DESC LIMIT 1");
    if (!query->Step()) return std::nullopt;
    return StoredConfig{query->Text(0), query->Text(1), query->Int(2)};
  }

  // One query covers all meters in one read snapshot. The third column counts Failed polls after
  // the newest Ok poll, using 0 when there is none, as FailuresAfter does. A meter never polled
  // gets lastAttemptEnded unset and 0 failures.
  std::map<std::string, PollHistory> Histories() override {
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Read);
    std::map<std::string, PollHistory> histories;
    auto query = db->Statement(
        "SELECT m.meter_id, "
        "(SELECT p.ended FROM polls p WHERE p.meter_id = m.meter_id ORDER BY p.poll_id DESC LIMIT 1), "
        "(SELECT COUNT(*) FROM polls p WHERE p.meter_id = m.meter_id AND p.result = $1 AND p.poll_id > "
        "COALESCE((SELECT MAX(o.poll_id) FROM polls o WHERE o.meter_id = m.meter_id AND o.result = $2), 0)) "
        "FROM meters m");
    query->Bind(1, Stored(PollResult::Failed)).Bind(2, Stored(PollResult::Ok));
    while (query->Step()) {
      PollHistory& history = histories[query->Text(0)];
      if (!query->IsNull(1)) history.lastAttemptEnded = query->Int(1);
      history.failuresInRow = static_cast<int>(query->Int(2));
    }
    transaction.Commit();
    return histories;
  }

  ClaimResult ClaimMeter(const std::string& meterId, const LeaseRequest& lease,
                         const std::function<bool(const PollHistory&)>& stillDue) override {
    auto db = pool_->Borrow();
    // No other poller claims between the look at the meter and the lease
    // taken: SQLite's write transaction holds the database, another
    // database's row lock the meter; a meter another claimer holds this
    // moment is passed by, not waited for.
    SqlTransaction transaction(*db, TransactionMode::Write);
    auto line = db->Statement("SELECT line_key FROM meters WHERE meter_id = $1");
    line->Bind(1, meterId);
    // An unknown meter returns at once; no lease is written and the transaction rolls back as it
    // goes out of scope.
    if (!line->Step()) return ClaimResult::Unknown;
    const std::string lineKey = line->Text(0);
    // The meter and the other meters of its line: a meter of the line that
    // another poller claims or stores this moment is left out of the rows
    // (and counts as held), so two pollers never read one line at once.
    auto rows = db->Statement(
        "SELECT m.meter_id, m.site, m.lease_poller, m.lease_until FROM meters m "
        "WHERE m.meter_id = $1 OR (m.line_key = $2 AND m.line_key <> '') ORDER BY m.meter_id" +
        std::string(db->Phrases().lockRowOrSkip));
    rows->Bind(1, meterId).Bind(2, lineKey);
    // lockedRows counts the rows this transaction got; meterLocked records whether the claimed
    // meter itself was among them.
    bool meterLocked = false;
    std::int64_t lockedRows = 0;
    while (rows->Step()) {
      ++lockedRows;
      const bool isMeter = rows->Text(0) == meterId;
      meterLocked = meterLocked || isMeter;
      // Only the claimed meter's site matters. A NULL site, or one equal to lease.site, passes.
      if (isMeter && !rows->IsNull(1) && rows->Text(1) != lease.site) return ClaimResult::OtherSite;
      // A lease blocks only when another poller holds it and it has not run out. With lease_until
      // 1000, a now of 1000 finds it expired and a now of 999 finds it held. A poller's own lease
      // never blocks it.
      if (!rows->IsNull(2) && rows->Text(2) != lease.poller && !rows->IsNull(3) && rows->Int(3) > lease.now) {
        return ClaimResult::Leased;
      }
    }
    // The meter's own row was not among the rows returned, so it is treated as held elsewhere.
    if (!meterLocked) return ClaimResult::Leased;
    // An empty line key names no line: then only the meter itself was selected.
    if (!lineKey.empty()) {
      auto all = db->Statement("SELECT COUNT(*) FROM meters WHERE meter_id = $1 OR line_key = $2");
      all->Bind(1, meterId).Bind(2, lineKey).Step();
      // Counts the same rows without locking them. A difference means line rows were skipped: for
      // example, 3 meters on the line but 2 rows returned means one is held by another
      // transaction.
      if (all->Int(0) != lockedRows) return ClaimResult::Leased;
    }
    // The caller's due check gets the history read after the rows were locked. NotDue returns
    // without writing a lease.
    if (!stillDue(HistoryOf(*db, meterId))) return ClaimResult::NotDue;
    // The lease lasts lease.seconds from now: a now of 1000 and 300 seconds give a lease_until of
    // 1300.
    db->Statement("UPDATE meters SET lease_poller = $1, lease_until = $2 WHERE meter_id = $3")
        ->Bind(1, lease.poller)
        .Bind(2, lease.now + lease.seconds)
        .Bind(3, meterId)
        .Step();
    transaction.Commit();
    return ClaimResult::Claimed;
  }

  // Ends the lease only if this poller holds it, through EndLease.
  void ReleaseMeter(const std::string& meterId, const std::string& poller) override {
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Write);
    EndLease(*db, meterId, poller);
    transaction.Commit();
  }

  // Gives an empty string when the meter has no heads row yet, that is, before its first stored
  // success.
  std::string Cursor(const std::string& meterId) override {
    auto db = pool_->Borrow();
    auto query = db->Statement("SELECT cursor_text FROM heads WHERE meter_id = $1");
    query->Bind(1, meterId);
    return query->Step() ? query->Text(0) : std::string();
  }

  void StorePoll(const PollRecord& poll, const MeterReading* reading) override {
    // A result no reader would know is refused before it is stored.
    const PollResult result = ResultFrom(Stored(poll.result));
    const bool success = result == PollResult::Ok;
    if (success && reading == nullptr) {
      throw StoreError("the successful poll of meter \"" + poll.meterId + "\" came without its reading");
    }
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Write);
    // The meter's row held till the end: another poller's store of the
    // same meter waits, so that both see the serial number the other left.
    auto meter = db->Statement("SELECT indicator_system, serial FROM meters WHERE meter_id = $1" +
                               std::string(db->Phrases().lockRow));
    meter->Bind(1, poll.meterId);
    if (!meter->Step()) throw StoreError("meter \"" + poll.meterId + "\" is not registered in the database");
    const std::int64_t system = meter->Int(0);
    // The serial is NULL before the first success, so StoreReading then notes no serial change.
    const std::optional<std::string> lastSerial = OptionalText(*meter, 1);
    meter->Reset();

    auto insert = db->Statement(
        "INSERT INTO polls (meter_id, started, ended, result, message, bytes_moved, attempts, poller) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING poll_id");
    insert->Bind(1, poll.meterId)
        .Bind(2, poll.started)
        .Bind(3, poll.ended)
        .Bind(4, Stored(result))
        .Bind(5, poll.message)
        .Bind(6, static_cast<std::int64_t>(poll.bytes))
        .Bind(7, std::int64_t{poll.attempts})
        .Bind(8, poll.poller);
    // RETURNING gives the new poll_id, which the reading's rows then use as their foreign key.
    if (!insert->Step()) throw StoreError("the poll of meter \"" + poll.meterId + "\" got no id");
    const std::int64_t pollId = insert->Int(0);
    insert->Reset();
    // Failed and stopped polls store only their polls row and end the lease.
    if (success) StoreReading(*db, poll, pollId, system, lastSerial, *reading);
    EndLease(*db, poll.meterId, poll.poller);
    // beforeCommit runs once every write is done but not yet committed. If it throws, the
    // transaction's destructor rolls back the whole poll.
    if (beforeCommit_) beforeCommit_();
    transaction.Commit();
  }

  // One row per meter, in configured order and then by id. Further queries fill in each row's
  // figures within the same read snapshot, so they agree with one another.
  std::vector<MeterStatus> Status() override {
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Read);
    std::vector<MeterStatus> statuses;
    auto meters = db->Statement("SELECT " + std::string(kDefinitionColumns) +
                                ", m.serial, "
                                "(SELECT MAX(p.poll_id) FROM polls p WHERE p.meter_id = m.meter_id), "
                                "(SELECT MAX(p.poll_id) FROM polls p WHERE p.meter_id = m.meter_id AND p.result = $1), "
                                "m.lease_poller, m.lease_until "
                                "FROM meters m ORDER BY m.config_order, m.meter_id");
    meters->Bind(1, Stored(PollResult::Ok));
    // Column indexes after the six definition columns: serial is 6, the last poll 7, the last
    // success 8, the lease poller 9 and the lease end 10.
    constexpr int kSerial = kDefinitionColumnCount, kLastPoll = kSerial + 1, kLastOk = kSerial + 2,
                  kLeasePoller = kSerial + 3, kLeaseUntil = kSerial + 4;
    while (meters->Step()) {
      MeterStatus status;
      status.meter = DefinitionFrom(*meters);
      status.serial = meters->Text(kSerial);
      // 0 stands for no success yet, and FailuresAfter then counts every failure from it.
      const std::int64_t lastOkId = meters->IsNull(kLastOk) ? 0 : meters->Int(kLastOk);
      if (!meters->IsNull(kLastPoll)) status.lastAttempt = LoadPoll(*db, meters->Int(kLastPoll));
      if (lastOkId != 0) status.lastSuccess = LoadPoll(*db, lastOkId).ended;
      status.failuresInRow = FailuresAfter(*db, status.meter.id, lastOkId);
      // Entry counts are read only for a meter with a serial; with a NULL serial, storedEntries
      // keeps its default.
      if (!meters->IsNull(kSerial)) status.storedEntries = CountEntries(*db, status.serial, status.meter.system);
      status.earlierSerials = EarlierSerials(*db, status.meter.id);
      if (!meters->IsNull(kLeasePoller)) {
        // A lease is reported as stored, even when it has expired; a NULL lease_until reads as 0.
        status.lease = Lease{meters->Text(kLeasePoller), meters->IsNull(kLeaseUntil) ? 0 : meters->Int(kLeaseUntil)};
      }
      statuses.push_back(std::move(status));
    }
    transaction.Commit();
    return statuses;
  }

  // The inner join with heads means a meter that has no stored success gives nullopt, the same as
  // an unknown meter.
  std::optional<StoredMeter> LoadMeter(const std::string& meterId) override {
    auto db = pool_->Borrow();
    SqlTransaction transaction(*db, TransactionMode::Read);
    auto query = db->Statement("SELECT " + std::string(kDefinitionColumns) +
                               ", h.serial, h.device_name, h.head, h.read_at "
                               "FROM meters m JOIN heads h ON h.meter_id = m.meter_id WHERE m.meter_id = $1");
    query->Bind(1, meterId);
    if (!query->Step()) return std::nullopt;
    constexpr int kSerial = kDefinitionColumnCount;
    StoredMeter stored;
    stored.meter = DefinitionFrom(*query);
    stored.serial = query->Text(kSerial);
    stored.deviceName = query->Text(kSerial + 1);
    stored.head = query->Blob(kSerial + 2);
    stored.readAt = query->Int(kSerial + 3);
    stored.current = LoadCurrent(*db, meterId);
    // Entries are looked up by the head's serial, that is, the series of the latest reading.
    // Series of earlier serial numbers are left out.
    stored.entries = LoadEntries(*db, stored.serial, stored.meter.system);
    transaction.Commit();
    return stored;
  }

 private:
  std::unique_ptr<ConnectionPool> pool_;
  std::function<void()> beforeCommit_;
};

}  // namespace

// Wraps a pool in a SqlStore. beforeCommit is optional, and only StorePoll calls it.
std::unique_ptr<FleetStore> MakeSqlStore(std::unique_ptr<ConnectionPool> pool, std::function<void()> beforeCommit) {
  return std::make_unique<SqlStore>(std::move(pool), std::move(beforeCommit));
}

}  // namespace vudero::fleet
