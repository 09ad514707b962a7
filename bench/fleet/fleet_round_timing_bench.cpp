// SPDX-License-Identifier: Apache-2.0
// A round with the device's own timing against its meters read one by one:
// meters on TCP in parallel up to the jobs, meters sharing one serial line
// one after another. Each meter is read whole once first, so that the
// timed polls are the incremental ones of a running fleet. Counters:
// the round's wall time over the bound (the longest single poll ×
// ⌈meters ÷ jobs⌉ on TCP, the sum of the single polls on the line).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <variant>

#include "fleet/fleet_poller.h"
#include "fleet/meter_definitions.h"
#include "fleet_plan/fleet_config.h"
#include "sim/civil_time.h"
#include "sim/fleet.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

fleet::FleetConfig LoadConfig(const fs::path& path) {
  std::ifstream in(path);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // Every meter is due at once in each timed round.
  const auto at = text.find("every = \"1h\"");
  if (at != std::string::npos) text.replace(at, 12, "every = \"1s\"");
  auto parsed = fleet::ParseFleetConfig(text, path.string());
  if (auto* error = std::get_if<fleet::ConfigError>(&parsed)) throw std::runtime_error(error->Text());
  return std::get<fleet::FleetConfig>(std::move(parsed));
}

// Polls `config` once; the wall time of the round.
double TimedRound(const fleet::FleetConfig& config, fleet::FleetStore& store, const fleet::PollerOptions& options) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // every meter due again
  const std::atomic<bool> stop{false};
  const auto start = std::chrono::steady_clock::now();
  const fleet::RoundSummary summary = fleet::RunRound(config, store, options, stop);
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  if (summary.ok != summary.due) throw std::runtime_error("a meter failed");
  return seconds;
}

// `pty` empty: meters on TCP ports, else on that one pseudo-terminal.
void RoundAgainstSingles(benchmark::State& state, int meters, int jobs, const std::string& pty) {
  const fs::path dir = fs::temp_directory_path() / ("vudero-round-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  sim::SimOptions base;
  if (pty.empty()) {
    base.tcpPort = 0;
  } else {
    base.ptyPath = (dir / pty).string();
  }
  base.seed = 5;
  base.clockStart = sim::JoinCivil(2026, 10, 1, 2, 10, 0);
  base.clockRate = 0;
  sim::FleetOptions options;
  options.count = meters;
  options.configPath = (dir / "fleet.toml").string();
  sim::Fleet fleet(base, options);
  std::string error;
  if (!fleet.Start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  try {
    const fleet::FleetConfig config = LoadConfig(dir / "fleet.toml");
    auto store = fleet::OpenStore("sqlite:" + (dir / "fleet.sqlite").string());
    store->SyncMeters(fleet::DefinitionsOf(config));
    fleet::PollerOptions fast;
    fast.timing = TimingProfile::Fast();
    fast.jobs = jobs;
    TimedRound(config, *store, fast);  // the whole archives, once

    fleet::PollerOptions deviceTiming;
    deviceTiming.jobs = jobs;
    for (auto _ : state) {
      double longest = 0, sum = 0;
      for (const fleet::MeterConfig& meter : config.meters) {
        fleet::FleetConfig one = config;
        one.meters = {meter};
        const double single = TimedRound(one, *store, deviceTiming);
        longest = std::max(longest, single);
        sum += single;
      }
      const double round = TimedRound(config, *store, deviceTiming);
      const double bound = pty.empty() ? longest * ((meters + jobs - 1) / jobs) : sum;
      state.counters["round_s"] = round;
      state.counters["longest_single_s"] = longest;
      state.counters["sum_single_s"] = sum;
      state.counters["round_over_bound"] = round / bound;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  fleet.Stop();
  fs::remove_all(dir);
}

void BM_TcpRoundWithDeviceTiming(benchmark::State& state) { RoundAgainstSingles(state, 8, 4, {}); }
void BM_SerialLineRoundWithDeviceTiming(benchmark::State& state) { RoundAgainstSingles(state, 4, 4, "rs485"); }
BENCHMARK(BM_TcpRoundWithDeviceTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SerialLineRoundWithDeviceTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vudero

BENCHMARK_MAIN();
