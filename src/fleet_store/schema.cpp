// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/schema.h"

#include <array>

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {
namespace {

// Version 1. Names avoid words either database reserves (system, key,
// position, when). Archive entries belong to a series: the device's serial
// number and system, not the meter's id, so that a meter whose serial
// number changes starts a new series and its old one stays.
// `key_position` is the entry's position for an event (two events may
// share a second) and -1 for a record, which is the same record wherever
// the ring holds it. Current values are kept of each meter's last success
// only: the archives hold the history, and a value per poll would soon
// outgrow them. `entry_counts` keeps the number of entries of each series
// and kind, so that a status of the fleet counts no rows.
constexpr std::array<std::string_view, 13> kVersion1{
    R"(CREATE TABLE meters (
  meter_id TEXT PRIMARY KEY,
  link TEXT NOT NULL,
  address INTEGER NOT NULL,
  indicator_system INTEGER NOT NULL,
  config_order INTEGER NOT NULL,
  serial TEXT
))",
    R"(CREATE TABLE serial_changes (
  change_id {row_id},
  meter_id TEXT NOT NULL REFERENCES meters (meter_id),
  old_serial TEXT NOT NULL,
  new_serial TEXT NOT NULL,
  noted_at BIGINT NOT NULL
))",
    "CREATE INDEX serial_changes_by_meter ON serial_changes (meter_id, change_id)",
    R"(CREATE TABLE polls (
  poll_id {row_id},
  meter_id TEXT NOT NULL REFERENCES meters (meter_id),
  started BIGINT NOT NULL,
  ended BIGINT NOT NULL,
  result INTEGER NOT NULL,
  message TEXT NOT NULL,
  bytes_moved BIGINT NOT NULL,
  attempts INTEGER NOT NULL
))",
    "CREATE INDEX polls_by_meter ON polls (meter_id, poll_id)",
    "CREATE INDEX polls_by_meter_result ON polls (meter_id, result, poll_id)",
    R"(CREATE TABLE heads (
  meter_id TEXT PRIMARY KEY REFERENCES meters (meter_id),
  poll_id BIGINT NOT NULL REFERENCES polls (poll_id),
  serial TEXT NOT NULL,
  device_name TEXT NOT NULL,
  head {blob} NOT NULL,
  cursor_text TEXT NOT NULL,
  read_at BIGINT NOT NULL
))",
    R"(CREATE TABLE current_values (
  meter_id TEXT NOT NULL REFERENCES meters (meter_id),
  ordinal INTEGER NOT NULL,
  poll_id BIGINT NOT NULL REFERENCES polls (poll_id),
  value_key TEXT NOT NULL,
  shown_text TEXT NOT NULL,
  number DOUBLE PRECISION,
  unit TEXT NOT NULL,
  PRIMARY KEY (meter_id, ordinal)
))",
    R"(CREATE TABLE series (
  series_id {row_id},
  serial TEXT NOT NULL,
  indicator_system INTEGER NOT NULL,
  UNIQUE (serial, indicator_system)
))",
    R"(CREATE TABLE archive_entries (
  entry_id {row_id},
  series_id BIGINT NOT NULL REFERENCES series (series_id),
  kind INTEGER NOT NULL,
  period_end BIGINT NOT NULL,
  key_position BIGINT NOT NULL,
  memory_position BIGINT NOT NULL,
  entry_bytes {blob} NOT NULL,
  poll_id BIGINT NOT NULL REFERENCES polls (poll_id)
))",
    "CREATE UNIQUE INDEX archive_entries_by_key ON archive_entries (series_id, kind, period_end, key_position)",
    "CREATE INDEX archive_entries_by_position ON archive_entries (series_id, memory_position, entry_id)",
    R"(CREATE TABLE entry_counts (
  series_id BIGINT NOT NULL REFERENCES series (series_id),
  kind INTEGER NOT NULL,
  stored BIGINT NOT NULL,
  PRIMARY KEY (series_id, kind)
))",
};

// Version 2: several pollers on one database. A meter's site says which
// pollers may read it (NULL: every one); a lease holds it for one poller
// while it reads, and keeps other pollers off its line ('' for none); each poll names its poller; the configuration
// itself may be kept here, the newest row being the one in force.
constexpr std::array<std::string_view, 7> kVersion2{
    "ALTER TABLE meters ADD COLUMN site TEXT",
    "ALTER TABLE meters ADD COLUMN lease_poller TEXT",
    "ALTER TABLE meters ADD COLUMN lease_until BIGINT",
    "ALTER TABLE meters ADD COLUMN line_key TEXT NOT NULL DEFAULT ''",
    "CREATE INDEX meters_by_line ON meters (line_key)",
    "ALTER TABLE polls ADD COLUMN poller TEXT NOT NULL DEFAULT ''",
    R"(CREATE TABLE fleet_configs (
  config_id {row_id},
  imported_at BIGINT NOT NULL,
  source_name TEXT NOT NULL,
  config_text TEXT NOT NULL
))",
};

constexpr std::array<Migration, 2> kMigrations{{{1, kVersion1}, {2, kVersion2}}};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::span<const Migration> StoreMigrations() { return kMigrations; }

int LatestSchemaVersion() { return kMigrations.back().version; }

std::string InDialect(std::string_view sql, const SqlDialect& dialect) {
  std::string text(sql);
  ReplaceAll(text, "{row_id}", dialect.rowId);
  ReplaceAll(text, "{blob}", dialect.blob);
  return text;
}

void Migrate(SchemaSession& session, std::span<const Migration> migrations, const SqlDialect& dialect) {
  const int latest = migrations.empty() ? 0 : migrations.back().version;
  session.Execute(
      "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
  if (const int stored = session.StoredVersion(); stored > latest) {
    throw StoreError("the database has schema version " + std::to_string(stored) + ", newer than this program's " +
                     std::to_string(latest));
  }
  for (const Migration& migration : migrations) {
    // The version is read again inside each transaction: another process
    // may have migrated the database meanwhile.
    session.Begin();
    try {
      if (session.StoredVersion() < migration.version) {
        for (std::string_view statement : migration.statements) session.Execute(InDialect(statement, dialect));
        session.RecordVersion(migration.version);
      }
      session.Commit();
    } catch (const StoreError& error) {
      session.Rollback();
      throw StoreError("cannot migrate the database to schema version " + std::to_string(migration.version) + ": " +
                       error.what());
    }
  }
}

}  // namespace vudero::fleet
