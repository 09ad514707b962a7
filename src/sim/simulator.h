// SPDX-License-Identifier: Apache-2.0
#pragma once
// The simulator in one object: a device, a transport and the thread that
// serves it. The executable is a thin shell around it; tests run it
// in-process.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sim/device_kind.h"
#include "sim/fault_injector.h"
#include "sim/line_session.h"
#include "sim/sim_device.h"

namespace vudero::sim {

class Transport;
class ModemLine;
class RequestHandler;

struct SimOptions {
  DeviceKind kind = DeviceKind::Heat;
  int systems = 1;
  int scheme = -1;  // -1: the device's usual scheme
  std::uint64_t seed = 1;
  std::optional<int> tcpPort;  // 0 picks a free port
  std::string ptyPath;
  bool modem = false;
  std::optional<std::string> modemReply;  // default "CONNECT <baud>"
  int modemGuardMs = 1000;                // pause that must come before "+++"
  int address = -1;                       // -1: 1, or 65 for the indicator
  Pacing pacing;
  FaultKind fault = FaultKind::None;
  int faultEvery = 1;
  int faultTimes = 0;                      // at most this many replies spoilt; 0: every one due
  int faultDelayMs = kDefaultSlowReplyMs;  // how late a slow reply comes
  std::string saveImage;
  // The computer's clock the device clock runs from; tests may fix it.
  DeviceClock::Source clockSource = ComputerCivilNow;
  // The device clock starts here (default: clockSource's time) and runs
  // clockRate device seconds per real second.
  std::optional<CivilSeconds> clockStart;
  double clockRate = 1;
  std::uint32_t serialNumber = 0;  // 0: from the seed; an indicator's systems count on from it
  int idlePollMs = 20;             // how soon an idle TCP line notices Stop
};

// The clock a device of these options runs on.
DeviceClock::Source DeviceClockSource(const SimOptions& options);

class Simulator {
 public:
  explicit Simulator(SimOptions options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Builds the device, writes --save-image, opens the transport and starts
  // serving. False with a reason when something cannot be set up.
  bool Start(std::string* error);
  void Stop();
  // Asks the serving thread to end without waiting for it, so that many
  // simulators stop together.
  void RequestStop() { stop_ = true; }

  std::string StartLine() const;
  int TcpPort() const;
  std::uint8_t Address() const { return address_; }
  // Write requests the device has answered since it started.
  int WritesServed() const;

  // Runs f on the device while the serving thread keeps off it.
  template <class F>
  auto WithDevice(F&& f) {
    std::lock_guard<std::mutex> lock(deviceLock_);
    return f(*device_);
  }

 private:
  SimOptions options_;
  std::uint8_t address_ = 1;
  std::mutex deviceLock_;
  std::unique_ptr<SimDevice> device_;
  std::unique_ptr<Transport> transport_;
  std::unique_ptr<ModemLine> modem_;
  std::unique_ptr<RequestHandler> handler_;
  std::unique_ptr<FaultInjector> faults_;
  std::unique_ptr<LineSession> session_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Writes bytes to a file; false with a reason on failure.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace vudero::sim
