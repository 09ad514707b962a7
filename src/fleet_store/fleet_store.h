// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the fleet poller keeps what it read: the meters, every poll, the
// current readings and the archive records. One interface, so that another
// database can stand behind it; it knows nothing of links or devices
// beyond the bytes it is given and the keys that come with them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vudero::fleet {

// Every failure of a store: the database could not be opened, is newer
// than this program, or refused a statement.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class EntryKind : std::uint8_t { Hourly = 0, Daily = 1, Monthly = 2, Events = 3 };
inline constexpr int kEntryKinds = 4;

// One archive record (96 bytes) or event (16 bytes) as the device stores
// it. A record is known by its meter's serial number, its kind and the end
// of its period; an event also by its position, since two events may
// share a second.
struct ArchiveEntry {
  EntryKind kind = EntryKind::Hourly;
  // The record's own stamp (for an event its time), as seconds of the
  // device's civil time counted as if it were UTC.
  std::int64_t periodEnd = 0;
  // Byte offset of the entry in the device's archive memory: the heat
  // meter's 256 KB, or device record n × 96 of an indicator.
  std::int64_t position = 0;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const ArchiveEntry&, const ArchiveEntry&) = default;
};

// One current value as the display shows it.
struct CurrentValue {
  std::string key;   // stable name, e.g. "Q_MWh"
  std::string text;  // the shown text
  std::optional<double> value;
  std::string unit;
  friend bool operator==(const CurrentValue&, const CurrentValue&) = default;
};

// What one successful read of a meter hands to the store.
struct MeterReading {
  std::string serial;      // the serial number the device shows
  std::string deviceName;  // the device's name as the display shows it
  // Heat meter or flowmeter: ConfigImage (1122 bytes, image order);
  // indicator: the first 32 KB of its memory as read.
  std::vector<std::uint8_t> head;
  std::vector<CurrentValue> current;
  std::vector<ArchiveEntry> entries;
  // Opaque to the store: where the next incremental read starts. Stored
  // with the reading, in the same transaction.
  std::string cursor;
};

enum class PollResult : std::uint8_t { Ok = 0, Failed = 1, Stopped = 2 };

struct PollRecord {
  std::string meterId;
  std::int64_t started = 0;  // seconds since the epoch (UTC)
  std::int64_t ended = 0;
  PollResult result = PollResult::Failed;
  std::string message;
  std::uint64_t bytes = 0;  // bytes moved over the line, both ways
  int attempts = 0;
  // The poller that read it (see LeaseRequest::poller); storing the poll
  // ends that poller's lease on the meter.
  std::string poller;
};

// A meter as configured: the store keeps the list so that status and
// export know it.
struct MeterDefinition {
  std::string id;
  std::string link;  // e.g. "tcp:127.0.0.1:4001", "serial:/dev/ttyUSB0", "modem:/dev/ttyACM0:5551234"
  int address = 0;
  int system = 0;  // 1..6 for a meter on an indicator, 0 otherwise
  // Which pollers may read it: none for every poller (a TCP meter), else
  // only those of this site ("" for pollers started without a site).
  std::optional<std::string> site;
  // The line its requests share with other meters (one TCP host:port, a
  // serial port or a modem, of one site): no two pollers read one line at
  // once. Empty: a line of its own.
  std::string line;
  friend bool operator==(const MeterDefinition&, const MeterDefinition&) = default;
};

// A poller's hold on a meter while it reads it: no other poller claims the
// meter before `until` (seconds since the epoch), so a poller that dies
// loses its meters when its leases run out.
struct Lease {
  std::string poller;
  std::int64_t until = 0;
  friend bool operator==(const Lease&, const Lease&) = default;
};

struct MeterStatus {
  MeterDefinition meter;
  std::string serial;  // of the last success; empty when never read
  std::optional<std::int64_t> lastSuccess;
  std::optional<PollRecord> lastAttempt;
  int failuresInRow = 0;  // failed polls since the last success
  std::array<std::int64_t, kEntryKinds> storedEntries{};
  // Serial numbers the meter showed before the current one, oldest first.
  std::vector<std::string> earlierSerials;
  // The lease as stored, also one run out; none when no poller holds it.
  std::optional<Lease> lease;
};

// What the store knows of a meter's earlier polls, for its schedule.
struct PollHistory {
  std::optional<std::int64_t> lastAttemptEnded;  // seconds since the epoch
  int failuresInRow = 0;                         // failed polls since the last success
  friend bool operator==(const PollHistory&, const PollHistory&) = default;
};

struct LeaseRequest {
  // Names the poller among those on the database, unique while it runs.
  std::string poller;
  std::string site;  // the poller's site; "" when started without one
  std::int64_t now = 0;
  std::int64_t seconds = 0;  // how long the lease holds
};

enum class ClaimResult : std::uint8_t {
  Claimed,
  Leased,     // another poller holds a lease that has not run out, or is claiming it this moment
  NotDue,     // its history, as stored now, says it is not due
  OtherSite,  // its line is attached to another site
  Unknown,    // not registered
};

// A configuration kept in the database, so that every poller reads the
// same list of meters.
struct StoredConfig {
  std::string text;    // the configuration file as imported
  std::string source;  // the file's name when it was imported
  std::int64_t importedAt = 0;
  friend bool operator==(const StoredConfig&, const StoredConfig&) = default;
};

// A meter's stored state, rebuilt for export: the head and current values
// of its last success and, for each position of its archive memory, the
// entry stored last at it (of the current serial number only).
struct StoredMeter {
  MeterDefinition meter;
  std::string serial;
  std::string deviceName;
  std::int64_t readAt = 0;  // when the last success ended
  std::vector<std::uint8_t> head;
  std::vector<CurrentValue> current;
  std::vector<ArchiveEntry> entries;
};

// Safe to call from several threads at once: the poller stores each meter
// from the thread that read it.
class FleetStore {
 public:
  virtual ~FleetStore() = default;

  // The schema version of the database as it is now.
  virtual int SchemaVersion() = 0;

  // Registers the configured meters and updates their links; meters no
  // longer configured are kept with their history.
  virtual void SyncMeters(const std::vector<MeterDefinition>& meters) = 0;

  // The cursor stored with the meter's last success; empty when none.
  virtual std::string Cursor(const std::string& meterId) = 0;

  // Stores one poll in one transaction. With a reading (a success) also its
  // current values and archive entries; an entry already stored under the
  // same key is left as it is. A serial number other than the meter's last
  // one is noted (MeterStatus::earlierSerials) and its entries are kept
  // apart, never merged.
  virtual void StorePoll(const PollRecord& poll, const MeterReading* reading) = 0;

  virtual std::vector<MeterStatus> Status() = 0;

  // Every registered meter's history, by meter id.
  virtual std::map<std::string, PollHistory> Histories() = 0;

  // Takes the meter for `lease.seconds` in one transaction when its site is
  // the poller's (or it has none), no other poller's lease on it or on
  // another meter of its line runs at `lease.now` (nor does another poller
  // claim or store one of them that moment) and `stillDue` says so of its
  // history as stored now:
  // another poller may have read it since the caller planned its round.
  // The poller's own lease is taken again.
  virtual ClaimResult ClaimMeter(const std::string& meterId, const LeaseRequest& lease,
                                 const std::function<bool(const PollHistory&)>& stillDue) = 0;

  // Ends the poller's lease on the meter without a poll (a read a stop cut
  // short); a lease another poller holds is left.
  virtual void ReleaseMeter(const std::string& meterId, const std::string& poller) = 0;

  // Keeps the configuration and registers its meters as SyncMeters does,
  // in one transaction.
  virtual void ImportConfig(const StoredConfig& config, const std::vector<MeterDefinition>& meters) = 0;

  // The configuration imported last; none when none was.
  virtual std::optional<StoredConfig> LoadConfig() = 0;

  // The meter's stored state; none when it was never read successfully.
  virtual std::optional<StoredMeter> LoadMeter(const std::string& meterId) = 0;
};

// "sqlite:PATH" (or a bare path): the SQLite store, created when missing;
// "postgresql://..." or "postgres://...": a PostgreSQL database (libpq's
// URI, its password never in it: libpq's passfile parameter, ~/.pgpass,
// PGPASSFILE or PGPASSWORD). Either is migrated to this program's schema.
// Throws StoreError, whose text never holds a password.
std::unique_ptr<FleetStore> OpenStore(const std::string& url);

// The database the poller uses when none is given.
inline constexpr char kDefaultStoreUrl[] = "sqlite:vudero-fleet.sqlite";

}  // namespace vudero::fleet
