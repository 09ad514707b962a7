// SPDX-License-Identifier: Apache-2.0
// Soak run: cycle reads ("Прочитать текущие" again and again, as the
// window's cycle mode does) through one worker against the simulator over
// TCP, with one reply in a hundred spoilt by a rotating fault kind. Every
// 500 reads it prints the resident memory and the open descriptors, which
// must stay flat.  link_soak [READS, default 10000]

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "link/worker.h"
#include "model/device_images.h"
#include "sim/civil_time.h"
#include "sim/simulator.h"
#include "workflow/command_records.h"

namespace {

using namespace vudero;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

int OpenDescriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
    ::closedir(d);
  }
  return n - 1;  // the directory stream itself
}

// One simulator for each kind; the reads go to each in turn, 500 at a time.
constexpr sim::FaultKind kKinds[] = {sim::FaultKind::BadCrc,          sim::FaultKind::StrayBefore,
                                     sim::FaultKind::Short,           sim::FaultKind::FlippedBit,
                                     sim::FaultKind::DroppedMidReply, sim::FaultKind::Garbage};

}  // namespace

int main(int argc, char** argv) {
  const int reads = argc > 1 ? std::atoi(argv[1]) : 10000;
  constexpr int kSample = 500;
  const std::string trace = "/tmp/vudero-soak-" + std::to_string(::getpid()) + ".txt";
  auto images = std::make_unique<DeviceImages>();
  LinkWorker worker(TimingProfile::Fast(), trace);
  worker.SetPauseMs(1);
  worker.SetAttemptCount(5);

  std::printf("%8s %8s %10s %6s %9s\n", "reads", "failed", "rss_kb", "fds", "ms/read");
  int failed = 0;
  auto sampleStart = std::chrono::steady_clock::now();
  std::unique_ptr<sim::Simulator> simulator;
  for (int i = 0; i < reads; ++i) {
    if (i % kSample == 0) {
      simulator.reset();
      sim::SimOptions options;
      options.tcpPort = 0;
      options.clockSource = [] { return sim::JoinCivil(2026, 2, 3, 4, 5, 6); };
      options.fault = kKinds[(i / kSample) % std::size(kKinds)];
      options.faultEvery = 100;  // 1 % of the replies
      simulator = std::make_unique<sim::Simulator>(options);
      std::string error;
      if (!simulator->Start(&error)) {
        std::fprintf(stderr, "link_soak: %s\n", error.c_str());
        return 1;
      }
    }
    const LinkTarget target{TcpPeer{"127.0.0.1", simulator->TcpPort()}, simulator->Address()};
    worker.Start(MakeCommandRecord(WorkerCommand::ReadCurrent, target, *images));
    if (!worker.WaitSuspended(std::chrono::minutes(1))) {
      std::fprintf(stderr, "link_soak: read %d did not end\n", i);
      return 1;
    }
    if (worker.GetResult() != ExchangeResult::Ok) ++failed;
    if ((i + 1) % kSample == 0) {
      const auto now = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - sampleStart).count() / kSample;
      sampleStart = now;
      std::printf("%8d %8d %10ld %6d %9.2f\n", i + 1, failed, ResidentKb(), OpenDescriptors(), ms);
      std::fflush(stdout);
    }
  }
  std::remove(trace.c_str());
  return failed == 0 ? 0 : 2;
}
