// SPDX-License-Identifier: Apache-2.0
#include "sim/fleet.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "sim/shared_line.h"

namespace vudero::sim {
namespace {

// Hundreds of idle lines wake this seldom to look at the stop flag; they
// stop together, so the whole fleet still ends within this.
constexpr int kFleetIdlePollMs = 250;
// A listener and a client per meter, and some to spare.
constexpr rlim_t kFilesPerMeter = 2;
constexpr rlim_t kSpareFiles = 64;

// Needs 2 files per meter plus 64, so 100 meters need 264. The function passes if the soft limit
// is already high enough or getrlimit fails. Otherwise it raises the soft limit to exactly the
// need, and reports a message only when the hard limit is too low.
bool EnsureOpenFiles(std::size_t meters, std::string* error) {
  const rlim_t needed = kFilesPerMeter * meters + kSpareFiles;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed) return true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) {
    *error = "a fleet of " + std::to_string(meters) + " meters needs " + std::to_string(needed) +
             " open files; the limit is " + std::to_string(limit.rlim_max);
    return false;
  }
  limit.rlim_cur = needed;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Runs start(i) for every i on a few threads: building the meters'
// histories is the slow part of starting a large fleet.
bool StartAll(std::size_t count, const std::function<bool(std::size_t, std::string*)>& start, std::string* error) {
  // next hands out indices, so each meter is started by exactly one worker. After a failure, the
  // workers take no new indices, and error holds the reason of whichever failing worker wrote it
  // last.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;
  auto work = [&] {
    std::string reason;
    for (std::size_t i = next++; i < count && !failed; i = next++) {
      if (start(i, &reason)) continue;
      failed = true;
      std::lock_guard<std::mutex> lock(errorLock);
      *error = reason;
    }
  };
  // Runs between 1 and 8 threads. A hardware_concurrency of 0 becomes 1.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  return !failed;
}

}  // namespace

Fleet::Fleet(SimOptions base, FleetOptions fleet) : base_(std::move(base)), fleet_(std::move(fleet)) {}

Fleet::~Fleet() { Stop(); }

bool Fleet::Start(std::string* error) {
  // If base_.tcpPort tests true, each meter gets its own port. Otherwise every meter shares the
  // line at base_.ptyPath.
  const FleetLine line = base_.tcpPort ? FleetLine::Tcp : FleetLine::SharedLine;
  const std::vector<FleetMeter> meters = PlanFleet(fleet_.count, fleet_.silent, fleet_.faulty, base_.seed, line);
  // One clock for all, so that every meter keeps the same time.
  const DeviceClock::Source clock = DeviceClockSource(base_);
  const bool started =
      line == FleetLine::Tcp ? StartTcpMeters(meters, clock, error) : StartSharedLine(meters, clock, error);
  if (!started) return false;
  // Rows are built only after every meter has started, because a TCP row takes its port from
  // links_, and StartTcpMeters fills those in.
  rows_ = FleetRows(meters, links_);
  // The list is written before the configuration. If either write fails, Start returns false and
  // the meters keep running until Stop or destruction.
  if (!fleet_.listPath.empty() && !WriteFileWhole(fleet_.listPath, ListText(), error)) return false;
  return fleet_.configPath.empty() || WriteFileWhole(fleet_.configPath, FleetConfigText(rows_, links_), error);
}

bool Fleet::StartTcpMeters(const std::vector<FleetMeter>& meters, const DeviceClock::Source& clock,
                           std::string* error) {
  if (!EnsureOpenFiles(meters.size(), error)) return false;
  for (const FleetMeter& m : meters) {
    SimOptions o;
    o.kind = m.kind;
    // The simulator gets at least 1 system. The rows still use m.systems as planned, where 0 gives
    // a single row with no system number.
    o.systems = std::max(1, m.systems);
    o.seed = m.seed;
    // Every meter is given port 0. The port it actually serves is read back with TcpPort once it
    // has started.
    o.tcpPort = 0;
    o.address = m.address;
    o.pacing = base_.pacing;
    o.fault = FaultOf(m.state);
    o.clockSource = clock;
    o.serialNumber = m.serial;
    o.idlePollMs = kFleetIdlePollMs;
    meters_.push_back(std::make_unique<Simulator>(o));
  }
  // StartAll calls this from several threads. Each index is handed out once, and meters_ is not
  // resized while the threads run.
  const auto startMeter = [this](std::size_t i, std::string* reason) { return meters_[i]->Start(reason); };
  if (!StartAll(meters_.size(), startMeter, error)) return false;
  // Ports are pushed in meter order, one per planned meter, and FleetRows relies on that order.
  for (const auto& meter : meters_) links_.ports.push_back(meter->TcpPort());
  return true;
}

bool Fleet::StartSharedLine(const std::vector<FleetMeter>& meters, const DeviceClock::Source& clock,
                            std::string* error) {
  std::vector<LineStation> stations;
  for (const FleetMeter& m : meters) {
    LineStation station;
    station.setup.kind = m.kind;
    station.setup.seed = m.seed;
    station.setup.address = m.address;
    station.setup.serialNumber = m.serial;
    // Each station gets its own DeviceClock over the shared source, so setting one meter's clock
    // moves only that meter's offset.
    station.setup.clock = DeviceClock(clock);
    station.fault = FaultOf(m.state);
    stations.push_back(std::move(station));
  }
  line_ = std::make_unique<SharedLine>(std::move(stations), base_.ptyPath, base_.pacing);
  links_.linePath = base_.ptyPath;
  return line_->Start(error);
}

// Every meter is asked to stop before any is waited for, so they wind down together rather than
// one after another. The destructor also calls this.
void Fleet::Stop() {
  for (const auto& meter : meters_) meter->RequestStop();
  for (const auto& meter : meters_) meter->Stop();
  if (line_) line_->Stop();
}

std::string Fleet::StartLine() const {
  const std::string head = "fleet of " + std::to_string(fleet_.count) + " meters listening ";
  if (line_) return head + "pty " + base_.ptyPath;
  // A TCP fleet with no ports yet, because it has not started, gives an empty line.
  if (links_.ports.empty()) return "";
  // Shows the lowest and highest port; the ports in between need not all belong to meters.
  const auto [low, high] = std::minmax_element(links_.ports.begin(), links_.ports.end());
  return head + "tcp 127.0.0.1 ports " + std::to_string(*low) + ".." + std::to_string(*high);
}

}  // namespace vudero::sim
