// SPDX-License-Identifier: Apache-2.0
#include "worker_rig.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "workflow/command_records.h"

namespace vudero::testing {

namespace {
// Together with the process id and the name, this counter gives each rig its own trace path; it is
// atomic so rigs made on several threads still get distinct numbers.
std::atomic<int> rigNumber{0};
}  // namespace

// `tracePath` is declared before `worker`, so the path exists before the worker is built with it.
// The sink appends under `mutex_`, the same lock Captions takes.
WorkerRig::WorkerRig(const std::string& name, TimingProfile timing, TraceLimits traceLimits)
    : tracePath("/tmp/vudero-link-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++rigNumber) +
                ".txt"),
      worker(std::make_unique<LinkWorker>(timing, tracePath, traceLimits)) {
  worker->SetPauseMs(1);
  worker->SetRecvRepeats(1);
  worker->SetAttemptCount(5);
  worker->SetStatusSink([this](const std::string& caption) {
    std::lock_guard lock(mutex_);
    captions_.push_back(caption);
  });
}

WorkerRig::~WorkerRig() {
  // The worker goes first, so it is gone before its trace file is removed. Setting
  // VUDERO_KEEP_TRACE keeps the file.
  worker.reset();
  if (!std::getenv("VUDERO_KEEP_TRACE")) std::remove(tracePath.c_str());
}

// An empty `destination` keeps the one MakeCommandRecord chose; `plan` replaces the indicator plan
// only when it is set.
CommandRecord WorkerRig::Record(WorkerCommand command, LinkTarget target, std::span<std::uint8_t> destination) {
  CommandRecord record = MakeCommandRecord(command, target, images);
  if (!destination.empty()) record.destination = destination;
  if (plan) record.indicatorPlan = plan;
  return record;
}

bool WorkerRig::RunSerial(WorkerCommand command, const std::string& port, const std::string& phone, std::int32_t baud,
                          std::span<std::uint8_t> destination) {
  // Gives the result of WaitSuspended within kPatience (60 s); the TCP run always targets
  // 127.0.0.1.
  worker->Start(Record(command, LinkTarget{SerialLine{port, baud, phone}, kAddress}, destination));
  return worker->WaitSuspended(kPatience);
}

bool WorkerRig::RunTcp(WorkerCommand command, int tcpPort, std::span<std::uint8_t> destination) {
  worker->Start(Record(command, LinkTarget{TcpPeer{"127.0.0.1", tcpPort}, kAddress}, destination));
  return worker->WaitSuspended(kPatience);
}

std::vector<std::string> WorkerRig::Captions() const {
  std::lock_guard lock(mutex_);
  return captions_;
}

std::string WorkerRig::Trace() const {
  // A missing trace file reads as an empty string.
  std::ifstream in(tracePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vudero::testing
