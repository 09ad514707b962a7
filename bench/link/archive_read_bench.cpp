// SPDX-License-Identifier: Apache-2.0
// Reading whole archives from a device on loopback TCP, through the worker,
// with the byte trace written as always: the heat meter archive (the
// 1122-byte block and 2730 records in packed record reads) and the full
// indicator archive of six systems (the 32 KB head, then every hourly,
// daily, monthly and event record the read dialog can ask for).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "device_peer.h"
#include "link/worker.h"
#include "memory_device.h"
#include "workflow/command_records.h"

namespace vudero::testing {
namespace {

constexpr std::size_t kHeatRecords = 2730;
constexpr std::size_t kHeatBlocks = 1 + 137;  // one register read, 137 record reads
// Six systems of 170 units of 64 records each.
constexpr std::size_t kIndicatorRecords = 6 * 170 * 64;
constexpr std::uint8_t kIndicatorAddress = 65;

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct ArchiveRig {
  ArchiveRig(TimingProfile timing, WorkerCommand command, std::uint8_t address, Bytes memory, Bytes records)
      : command(command),
        address(address),
        device(address, std::move(memory), std::move(records)),
        peer(DevicePeer::OnLoopbackTcp({[this](const Bytes& f) {
                                          Bytes reply = this->device.Answer(f);
                                          wireBytes += reply.size();
                                          return reply;
                                        },
                                        nullptr})),
        tracePath("/tmp/vudero-bench-trace-" + std::to_string(::getpid()) + ".txt"),
        worker(timing, tracePath) {}
  ~ArchiveRig() { std::remove(tracePath.c_str()); }

  bool ReadArchive() {
    worker.Start(MakeCommandRecord(command, LinkTarget{TcpPeer{"127.0.0.1", peer->TcpPort()}, address}, *images));
    return worker.WaitSuspended(std::chrono::minutes(5)) && worker.GetResult() == ExchangeResult::Ok;
  }

  WorkerCommand command;
  std::uint8_t address;
  MemoryDevice device;
  std::unique_ptr<DevicePeer> peer;
  std::string tracePath;
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
  LinkWorker worker;
  std::atomic<std::size_t> wireBytes{0};
};

// Throughput of the exchange itself: fast pauses, trace written as always.
// CPU time of the whole process (the worker, the peer that packs the
// records, the trace) per wire byte the device sent.
void MeasureFastRead(benchmark::State& state, ArchiveRig& rig, std::size_t dataBytes) {
  rig.worker.SetPauseMs(1);
  double cpu = 0;
  std::size_t wire = 0;
  for (auto _ : state) {
    rig.wireBytes = 0;
    const double cpuBefore = ProcessCpuSeconds();
    if (!rig.ReadArchive()) state.SkipWithError(rig.worker.GetMessage().c_str());
    cpu += ProcessCpuSeconds() - cpuBefore;
    wire += rig.wireBytes.load();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dataBytes));
  state.counters["wire_bytes"] = static_cast<double>(wire) / static_cast<double>(state.iterations());
  state.counters["cpu_ns_per_wire_byte"] = cpu / static_cast<double>(wire) * 1e9;
}

void BM_ArchiveReadFastProfile(benchmark::State& state) {
  ArchiveRig rig(TimingProfile::Fast(), WorkerCommand::ReadArchive, 1, MemoryDevice::Pattern(kConfigSize, 1),
                 MemoryDevice::Records(kHeatRecords, 2));
  MeasureFastRead(state, rig, kConfigSize + kHeatRecords * 96);
}
BENCHMARK(BM_ArchiveReadFastProfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Every record the read dialog offers, of all six systems: 282 days of
// hours, 1344 days, 1344 months and 1344 events each.
void BM_IndicatorArchiveReadFastProfile(benchmark::State& state) {
  ArchiveRig rig(TimingProfile::Fast(), WorkerCommand::ReadIndicatorArchive, kIndicatorAddress,
                 MemoryDevice::Pattern(kIndicatorHeadSize, 3), MemoryDevice::Records(kIndicatorRecords, 4));
  rig.images->archiveSpan.records = {282 * 24, 1344, 1344, 1344};
  rig.images->archiveSpan.systemOn = {1, 1, 1, 1, 1, 1};
  MeasureFastRead(state, rig, kIndicatorHeadSize + 6 * (282 * 24 + 3 * 1344) * 96);
}
BENCHMARK(BM_IndicatorArchiveReadFastProfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// With the default timing over TCP the time is the deliberate pauses: 100 ms
// before each send (the opening string and one request per block) and the
// empty poll that ends each of the two drains of pending input (the block
// read and the record read; PauseMs + 10 ms each). Waiting for replies is
// event-driven, so the total should stay within 5 % of that.
void BM_ArchiveReadDefaultProfileTcp(benchmark::State& state) {
  const TimingProfile timing = TimingProfile::Default();
  ArchiveRig rig(timing, WorkerCommand::ReadArchive, 1, MemoryDevice::Pattern(kConfigSize, 1),
                 MemoryDevice::Records(kHeatRecords, 2));
  rig.worker.SetPauseMs(100);
  constexpr int kDrains = 2;
  const double pauses = ((1 + kHeatBlocks) * timing.tcpSendPauseMs + kDrains * (100 + timing.tcpPollPauseMs)) / 1000.0;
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
