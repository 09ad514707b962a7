// SPDX-License-Identifier: Apache-2.0
// vudero-poll over 200 simulated meters on loopback TCP with the fast
// timing: the first poll (current values and whole archives) and, a device
// day later, the second (only that day's records). The poller runs as a
// process of its own, so its wall time, CPU time and peak memory are its
// own; the simulated fleet runs here, on a clock the benchmark moves.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "poller_process.h"
#include "sim/civil_time.h"
#include "sim/fleet.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

constexpr int kMeters = 200;

struct ProcessCost {
  int exitCode = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;
  std::string out;
};

// Runs the poller to its end and takes its own resource use from wait4.
ProcessCost RunPoller(const fs::path& dir, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = bench::StartPoller(dir, "poll.out", args);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ProcessCost cost;
  cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  cost.cpuSeconds = bench::CpuSeconds(usage);
  cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::ifstream in(dir / "poll.out");
  cost.out.assign(std::istreambuf_iterator<char>(in), {});
  return cost;
}

// The bytes the round moved, from its lines ("…, N bytes, …").
double BytesMoved(const std::string& out) {
  static const std::regex bytes(R"((\d+) bytes)");
  double total = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), bytes); it != std::sregex_iterator(); ++it)
    total += std::stod((*it)[1].str());
  return total;
}

void MakeDueEverySecond(const fs::path& config) {
  std::ifstream in(config);
  std::string text(std::istreambuf_iterator<char>(in), {});
  const auto at = text.find("every = \"1h\"");
  if (at != std::string::npos) text.replace(at, 12, "every = \"1s\"");
  std::ofstream(config, std::ios::trunc) << text;
}

void Report(benchmark::State& state, const char* prefix, const ProcessCost& cost) {
  state.counters[std::string(prefix) + "_wall_s"] = cost.wallSeconds;
  state.counters[std::string(prefix) + "_cpu_s"] = cost.cpuSeconds;
  state.counters[std::string(prefix) + "_peak_MB"] = cost.peakMegabytes;
  state.counters[std::string(prefix) + "_MB_moved"] = BytesMoved(cost.out) / 1e6;
}

void BM_FleetFirstAndSecondPoll(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("vudero-fleet-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The fleet's clock stands still while a round runs and jumps a day
  // between the rounds, as for a nightly poll.
  std::atomic<sim::CivilSeconds> deviceNow{sim::JoinCivil(2026, 11, 2, 1, 30, 0)};
  sim::SimOptions base;
  base.tcpPort = 0;
  base.seed = 11;
  base.clockSource = [&deviceNow] { return deviceNow.load(); };
  base.clockRate = 1;
  sim::FleetOptions options;
  options.count = kMeters;
  options.configPath = (dir / "fleet.toml").string();
  sim::Fleet fleet(base, options);
  std::string error;
  if (!fleet.Start(&error)) {
    state.SkipWithError(("the fleet did not start: " + error).c_str());
    return;
  }
  MakeDueEverySecond(dir / "fleet.toml");
  const std::vector<std::string> run = {"run",    "--config", "fleet.toml", "--db",   "sqlite:fleet.sqlite",
                                        "--once", "--timing", "fast",       "--jobs", "32"};
  for (auto _ : state) {
    const ProcessCost first = RunPoller(dir, run);
    deviceNow += 24 * 3600;
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const ProcessCost second = RunPoller(dir, run);
    if (first.exitCode != 0 || second.exitCode != 0) {
      state.SkipWithError(("a round failed:\n" + first.out + second.out).c_str());
      break;
    }
    Report(state, "first", first);
    Report(state, "second", second);
    const double firstBytes = BytesMoved(first.out);
    state.counters["second_share_pct"] = firstBytes > 0 ? 100.0 * BytesMoved(second.out) / firstBytes : 0;
    state.counters["db_MB"] = static_cast<double>(fs::file_size(dir / "fleet.sqlite")) / 1e6;
  }
  fleet.Stop();
  fs::remove_all(dir);
}
BENCHMARK(BM_FleetFirstAndSecondPoll)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vudero

BENCHMARK_MAIN();
