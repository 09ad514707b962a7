// SPDX-License-Identifier: Apache-2.0
// Several vudero-poll processes sharing 1000 simulated meters through one
// PostgreSQL database (a temporary server of this benchmark's own), with
// the fast timing: the round's wall time for 1, 2 and 4 pollers started
// together, their CPU time per meter, and how many meters were read more
// than once (none may be). The fleet runs in this process on a clock that
// stands still, so every round reads the same archives.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "poller_process.h"
#include "sim/civil_time.h"
#include "sim/fleet.h"
#include "support/postgres_server.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

constexpr int kDevices = 1000;

// One number from the database.
double QueryNumber(const std::string& url, const std::string& sql) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) return -1;
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection.get(), sql.c_str()), &PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) return -1;
  return std::strtod(PQgetvalue(result.get(), 0, 0), nullptr);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

void BM_PollersShareOneDatabase(benchmark::State& state) {
  const int pollers = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("vudero-pollers-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  sim::SimOptions base;
  base.tcpPort = 0;
  base.seed = 13;
  const sim::CivilSeconds deviceNow = sim::JoinCivil(2026, 11, 2, 1, 30, 0);
  base.clockSource = [deviceNow] { return deviceNow; };
  base.clockRate = 1;
  sim::FleetOptions options;
  options.count = kDevices;
  options.configPath = (dir / "fleet.toml").string();
  sim::Fleet fleet(base, options);
  std::string error;
  if (!fleet.Start(&error)) {
    state.SkipWithError(("the fleet did not start: " + error).c_str());
    return;
  }
  for (auto _ : state) {
    const std::string url = testing::TemporaryPostgres::Shared().NewDatabaseUrl();
    const pid_t importer = bench::StartPoller(dir, "import.out", {"import", "--config", "fleet.toml", "--db", url});
    int status = 0;
    ::waitpid(importer, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("import failed: " + ReadFile(dir / "import.out")).c_str());
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> running;
    for (int i = 0; i < pollers; ++i) {
      const std::string name = "poller-" + std::to_string(i + 1);
      running.push_back(bench::StartPoller(
          dir, name, {"run", "--db", url, "--once", "--timing", "fast", "--jobs", "32", "--poller", name}));
    }
    double cpu = 0;
    bool failed = false;
    for (const pid_t pid : running) {
      rusage usage{};
      ::wait4(pid, &status, 0, &usage);
      cpu += bench::CpuSeconds(usage);
      // A silent or faulty meter makes the exit status 1; the fleet has none.
      failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed) {
      state.SkipWithError(("a poller failed:\n" + ReadFile(dir / "poller-1.out")).c_str());
      break;
    }
    // An indicator with two systems is two meters of the configuration.
    const double meters = QueryNumber(url, "SELECT COUNT(*) FROM meters");
    state.counters["round_s"] = wall;
    state.counters["cpu_ms_per_meter"] = 1000 * cpu / meters;
    state.counters["meters"] = meters;
    state.counters["meters_read"] = QueryNumber(url, "SELECT COUNT(DISTINCT meter_id) FROM polls WHERE result = 0");
    state.counters["read_twice"] = QueryNumber(url, "SELECT COUNT(*) - COUNT(DISTINCT meter_id) FROM polls");
    state.counters["busiest_poller_share_pct"] =
        100 * QueryNumber(url, "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM polls GROUP BY poller) AS p") / meters;
  }
  fleet.Stop();
  fs::remove_all(dir);
}
BENCHMARK(BM_PollersShareOneDatabase)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vudero

BENCHMARK_MAIN();
