// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the fleet poller keeps what it read: the meters, every poll, the
// current readings and the archive records. One interface, so that another
// database can stand behind it; it knows nothing of links or devices
// beyond the bytes it is given and the keys that come with them.

#include <array>
#include <cstdint>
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
};

// A meter as configured: the store keeps the list so that status and
// export know it.
struct MeterDefinition {
  std::string id;
  std::string link;  // e.g. "tcp:127.0.0.1:4001", "serial:/dev/ttyUSB0", "modem:/dev/ttyACM0:5551234"
  int address = 0;
  int system = 0;  // 1..6 for a meter on an indicator, 0 otherwise
  friend bool operator==(const MeterDefinition&, const MeterDefinition&) = default;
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

  // The meter's stored state; none when it was never read successfully.
  virtual std::optional<StoredMeter> LoadMeter(const std::string& meterId) = 0;
};

// "sqlite:PATH" (or a bare path): the SQLite store, created when missing
// and migrated to this program's schema. Throws StoreError.
std::unique_ptr<FleetStore> OpenStore(const std::string& url);

// The database the poller uses when none is given.
inline constexpr char kDefaultStoreUrl[] = "sqlite:vudero-fleet.sqlite";

}  // namespace vudero::fleet
