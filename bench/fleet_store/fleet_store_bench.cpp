// SPDX-License-Identifier: Apache-2.0
// The fleet store on SQLite: a year of nightly polls of 200 heat meters
// (each poll a day of hourly records and the current values), then what
// status and export ask of it. Reports the database's size per meter-year.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {
namespace {

constexpr int kMeters = 200;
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

std::vector<MeterDefinition> Meters() {
  std::vector<MeterDefinition> meters;
  for (int i = 0; i < kMeters; ++i) {
    meters.push_back({"meter-" + std::to_string(i), "tcp:127.0.0.1:" + std::to_string(20000 + i), 1, 0, std::nullopt});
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

// A fleet stored for a year, in its own folder, removed at the end.
struct StoredFleet {
  std::filesystem::path folder = BenchFolder();
  std::vector<MeterDefinition> meters = Meters();
  std::unique_ptr<FleetStore> store;
  ~StoredFleet() { std::filesystem::remove_all(folder); }
};

// Stores a year of nightly polls; with `state`, timing only the storing.
void StoreYear(StoredFleet& fleet, benchmark::State* state) {
  fleet.store = OpenStore("sqlite:" + (fleet.folder / "fleet.sqlite").string());
  fleet.store->SyncMeters(fleet.meters);
  for (int day = 0; day < kDays; ++day) {
    for (int meter = 0; meter < kMeters; ++meter) {
      const MeterReading reading = DayOfRecords(meter, day);
      if (state != nullptr) state->ResumeTiming();
      fleet.store->StorePoll(NightlyPoll(fleet.meters[meter], day), &reading);
      if (state != nullptr) state->PauseTiming();
    }
  }
}

// One iteration is the whole year; the rate is of stored polls.
void BM_YearOfNightlyPolls(benchmark::State& state) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StoredFleet fleet;
    StoreYear(fleet, &state);
    fleet.store.reset();
    bytes = DatabaseBytes(fleet.folder);
    state.ResumeTiming();
  }
  state.counters["polls_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kDays * kMeters, benchmark::Counter::kIsRate);
  state.counters["db_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["db_kB_per_meter_year"] = static_cast<double>(bytes) / 1e3 / kMeters;
}
BENCHMARK(BM_YearOfNightlyPolls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
