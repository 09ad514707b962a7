// Reading a whole heat meter archive (the 1122-byte block and 2730 records in
// packed record reads) from a device on loopback TCP, through the worker.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "device_peer.h"
#include "link/worker.h"
#include "workflow/command_records.h"
#include "memory_device.h"

namespace vudero::testing {
namespace {

constexpr std::size_t kRecords = 2730;
constexpr std::size_t kBlocks = 1 + 137;  // one register read, 137 record reads

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct ArchiveRig {
  explicit ArchiveRig(TimingProfile timing)
      : device(1, MemoryDevice::Pattern(kConfigSize, 1), MemoryDevice::Records(kRecords, 2)),
        peer(DevicePeer::OnLoopbackTcp({[this](const Bytes& f) {
                                          Bytes reply = device.Answer(f);
                                          wireBytes += reply.size();
                                          return reply;
                                        },
                                        nullptr})),
        tracePath("/tmp/vudero-bench-trace-" + std::to_string(::getpid()) + ".txt"),
        worker(timing, tracePath) {}
  ~ArchiveRig() { std::remove(tracePath.c_str()); }

  bool ReadArchive() {
    worker.Start(MakeCommandRecord(WorkerCommand::ReadArchive, LinkTarget{TcpPeer{"127.0.0.1", peer->TcpPort()}, 1}, images));
    return worker.WaitSuspended(std::chrono::minutes(5)) && worker.GetResult() == ExchangeResult::Ok;
  }

  MemoryDevice device;
  std::unique_ptr<DevicePeer> peer;
  std::string tracePath;
  DeviceImages images;
  LinkWorker worker;
  std::atomic<std::size_t> wireBytes{0};
};

// Throughput of the exchange itself: fast pauses, trace written as always.
void BM_ArchiveReadFastProfile(benchmark::State& state) {
  ArchiveRig rig(TimingProfile::Fast());
  rig.worker.SetPauseMs(1);
  double cpu = 0;
  for (auto _ : state) {
    rig.wireBytes = 0;
    const double cpuBefore = ProcessCpuSeconds();
    if (!rig.ReadArchive()) state.SkipWithError(rig.worker.GetMessage().c_str());
    cpu += ProcessCpuSeconds() - cpuBefore;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (kConfigSize + kRecords * 96)));
  state.counters["wire_bytes"] = static_cast<double>(rig.wireBytes.load());
  // Whole process: the worker, the peer that packs the records, the trace.
  state.counters["cpu_ns_per_wire_byte"] = cpu / iterations / static_cast<double>(rig.wireBytes.load()) * 1e9;
}
BENCHMARK(BM_ArchiveReadFastProfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// With the specified timing over TCP the time is the deliberate pauses: 100 ms
// before each send (the opening string and one request per block) and the
// empty poll that ends each of the two drains of pending input (the block
// read and the record read; PauseMs + 10 ms each). Waiting for replies is
// event-driven, so the total should stay within 5 % of that.
void BM_ArchiveReadDefaultProfileTcp(benchmark::State& state) {
  const TimingProfile timing = TimingProfile::Default();
  ArchiveRig rig(timing);
  rig.worker.SetPauseMs(100);
  constexpr int kDrains = 2;
  const double pauses =
      ((1 + kBlocks) * timing.tcpSendPauseMs + kDrains * (100 + timing.tcpPollPauseMs)) / 1000.0;
  double total = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    if (!rig.ReadArchive()) state.SkipWithError(rig.worker.GetMessage().c_str());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  total /= static_cast<double>(state.iterations());
  state.counters["pauses_s"] = pauses;
  state.counters["total_s"] = total;
  state.counters["over_pauses_pct"] = (total / pauses - 1.0) * 100.0;
}
BENCHMARK(BM_ArchiveReadDefaultProfileTcp)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace vudero::testing

BENCHMARK_MAIN();
