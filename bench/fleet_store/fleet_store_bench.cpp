// SPDX-License-Identifier: Apache-2.0
// The fleet store: a year of nightly polls of heat meters (each poll a
// day of hourly records and the current values) on SQLite (200 meters) and
// on a PostgreSQL server the benchmark starts (20 meters: each statement
// is a round trip), then what status and export ask of it on SQLite.
// Reports the database's size per meter-year.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fleet_store/fleet_store.h"
#include "fleet_store/postgres_connection.h"
#include "support/postgres_server.h"

namespace vudero::fleet {
namespace {

constexpr int kMeters = 200;
constexpr int kPostgresMeters = 20;

enum class Backend : std::uint8_t { Sqlite = 0, Postgres = 1 };
constexpr int kDays = 365;
constexpr int kHoursPerDay = 24;
// The heat meter's hourly ring: 62 days of records.
constexpr std::int64_t kHourlyRing = 62 * 24;
constexpr std::int64_t kRecordSize = 96;

std::filesystem::path BenchFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("vudero-store-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<MeterDefinition> Meters(int count) {
  std::vector<MeterDefinition> meters;
  for (int i = 0; i < count; ++i) {
    meters.push_back(
        {"meter-" + std::to_string(i), "tcp:127.0.0.1:" + std::to_string(20000 + i), 1, 0, std::nullopt, ""});
  }
  return meters;
}

MeterReading DayOfRecords(int meter, int day) {
  MeterReading reading;
  reading.serial = std::to_string(100000 + meter);
  reading.deviceName = "ВРТ";
  reading.head.assign(1122, 0x5A);
  for (int i = 0; i < 40; ++i) {
    reading.current.push_back({"value" + std::to_string(i), "1234,567", 1234.567, "МВт·ч"});
  }
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const std::int64_t n = std::int64_t{day} * kHoursPerDay + hour;
    reading.entries.push_back({EntryKind::Hourly, n * 3600, (n % kHourlyRing) * kRecordSize,
                               std::vector<std::uint8_t>(kRecordSize, static_cast<std::uint8_t>(n))});
  }
  reading.cursor = std::to_string(day);
  return reading;
}

std::int64_t DatabaseBytes(const std::filesystem::path& folder) {
  std::int64_t bytes = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) bytes += file.file_size();
  return bytes;
}

PollRecord NightlyPoll(const MeterDefinition& meter, int day) {
  return {meter.id, day * 86400, day * 86400 + 20, PollResult::Ok, "", 3000, 1, "bench"};
}

// The tables of a PostgreSQL database with their indexes and TOAST. The
// year is stored in a minute, before autovacuum comes by: the rows each
// poll replaces (current values, heads, counts) would still take their
// room, which a database polled nightly has long given back. Those tables
// are compacted; the archive and the polls stay as written.
std::int64_t PostgresTableBytes(const std::string& url) {
  PostgresConnection connection(url);
  connection.Execute("VACUUM FULL current_values, heads, meters, entry_counts");
  auto query = connection.Statement(
      "SELECT COALESCE(SUM(pg_total_relation_size(c.oid)), 0)::BIGINT FROM pg_class c "
      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind = 'r'");
  query->Step();
  return query->Int(0);
}

// A fleet stored for a year, in its own folder or database, the folder
// removed at the end.
struct StoredFleet {
  std::filesystem::path folder = BenchFolder();
  std::vector<MeterDefinition> meters;
  std::string url;
  std::unique_ptr<FleetStore> store;

  explicit StoredFleet(Backend backend = Backend::Sqlite)
      : meters(Meters(backend == Backend::Sqlite ? kMeters : kPostgresMeters)),
        url(backend == Backend::Sqlite ? "sqlite:" + (folder / "fleet.sqlite").string()
                                       : vudero::testing::TemporaryPostgres::Shared().NewDatabaseUrl()) {}
  ~StoredFleet() { std::filesystem::remove_all(folder); }
  StoredFleet(const StoredFleet&) = delete;
  StoredFleet& operator=(const StoredFleet&) = delete;

  // The database's size once its store is closed.
  std::int64_t Bytes() {
    store.reset();
    return url.starts_with("sqlite:") ? DatabaseBytes(folder) : PostgresTableBytes(url);
  }
};

// Stores a year of nightly polls; with `state`, timing only the storing.
void StoreYear(StoredFleet& fleet, benchmark::State* state) {
  fleet.store = OpenStore(fleet.url);
  fleet.store->SyncMeters(fleet.meters);
  const int meters = static_cast<int>(fleet.meters.size());
  for (int day = 0; day < kDays; ++day) {
    for (int meter = 0; meter < meters; ++meter) {
      const MeterReading reading = DayOfRecords(meter, day);
      if (state != nullptr) state->ResumeTiming();
      fleet.store->StorePoll(NightlyPoll(fleet.meters[meter], day), &reading);
      if (state != nullptr) state->PauseTiming();
    }
  }
}

// One iteration is the whole year; the rate is of stored polls. The
// argument is the database: 0 SQLite, 1 PostgreSQL.
void BM_YearOfNightlyPolls(benchmark::State& state) {
  const auto backend = static_cast<Backend>(state.range(0));
  std::int64_t bytes = 0;
  std::size_t meters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StoredFleet fleet(backend);
    meters = fleet.meters.size();
    StoreYear(fleet, &state);
    bytes = fleet.Bytes();
    state.ResumeTiming();
  }
  state.SetLabel(backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
  state.counters["polls_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kDays * static_cast<double>(meters), benchmark::Counter::kIsRate);
  state.counters["db_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["db_kB_per_meter_year"] = static_cast<double>(bytes) / 1e3 / static_cast<double>(meters);
}
BENCHMARK(BM_YearOfNightlyPolls)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

StoredFleet& YearFleet() {
  static StoredFleet fleet;
  if (!fleet.store) StoreYear(fleet, nullptr);
  return fleet;
}

void BM_StatusOfTheFleetAfterAYear(benchmark::State& state) {
  FleetStore& store = *YearFleet().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.Status());
}
BENCHMARK(BM_StatusOfTheFleetAfterAYear)->Unit(benchmark::kMillisecond);

// What an export loads: the last entry at each position of the ring.
void BM_LoadMeterAfterAYear(benchmark::State& state) {
  StoredFleet& fleet = YearFleet();
  for (auto _ : state) benchmark::DoNotOptimize(fleet.store->LoadMeter(fleet.meters[kMeters / 2].id));
}
BENCHMARK(BM_LoadMeterAfterAYear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vudero::fleet

BENCHMARK_MAIN();
