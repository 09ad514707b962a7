// SPDX-License-Identifier: Apache-2.0
#pragma once
// A worker with the fast timing profile, its own trace file and a status
// sink that keeps every caption, for tests that drive whole operations.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <span>
#include "device_peer.h"

#include "link/worker.h"
#include "model/device_images.h"

namespace vudero::testing {

class WorkerRig {
 public:
  explicit WorkerRig(const std::string& name, TimingProfile timing = TimingProfile::Fast(),
                     TraceLimits traceLimits = {});
  ~WorkerRig();

  DeviceImages images;
  std::string tracePath;
  std::unique_ptr<LinkWorker> worker;
  // When set, command 14 reads these spans instead of the archive plan's.
  IndicatorPlanFn plan;

  // The record the program would hand over for `command` on these images.
  CommandRecord Record(WorkerCommand command, LinkTarget target, std::span<std::uint8_t> destination = {});
  // Starts the command against the peer and waits for the worker to suspend.
  bool RunSerial(WorkerCommand command, const std::string& port, const std::string& phone = "",
                 std::int32_t baud = 9600, std::span<std::uint8_t> destination = {});
  bool RunTcp(WorkerCommand command, int tcpPort, std::span<std::uint8_t> destination = {});
  std::vector<std::string> Captions() const;
  std::string Trace() const;

  static constexpr std::int32_t kAddress = 1;
  static constexpr auto kPatience = std::chrono::seconds(60);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> captions_;
};

}  // namespace vudero::testing
