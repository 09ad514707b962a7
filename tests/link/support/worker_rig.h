#pragma once
// A worker with the fast timing profile, its own trace file and a status
// sink that keeps every caption, for tests that drive whole operations.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device_peer.h"
#include "link/worker.h"

namespace vudero::testing {

class WorkerRig {
 public:
  explicit WorkerRig(const std::string& name, TimingProfile timing = TimingProfile::Fast());
  ~WorkerRig();

  DeviceImages images;
  std::string tracePath;
  std::unique_ptr<TRWClass> worker;

  // Starts the command against the peer and waits for the worker to suspend.
  bool RunSerial(std::int32_t command, const std::string& port, const std::string& phone = "",
                 std::int32_t baud = 9600, std::uint8_t* destination = nullptr);
  bool RunTcp(std::int32_t command, int tcpPort, std::uint8_t* destination = nullptr);
  std::vector<std::string> Captions() const;
  std::string Trace() const;

  static constexpr std::int32_t kAddress = 1;
  static constexpr auto kPatience = std::chrono::seconds(60);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> captions_;
};

}  // namespace vudero::testing
