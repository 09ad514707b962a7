// SPDX-License-Identifier: Apache-2.0
#include "sim/simulator.h"

#include <fstream>

#include "sim/clock_source.h"
#include "sim/modem_line.h"
#include "sim/request_handler.h"
#include "sim/transport.h"

namespace vudero::sim {

// Assembles one simulated device and serves it on a thread. Start builds the device from the
// options and saves its image when asked. It opens a TCP or pty transport and adds a modem if one
// is wanted. It then chains RequestHandler, FaultInjector and LineSession, each holding a
// reference to what was built before it, and starts the thread. Stop sets the shared flag, joins
// the thread and only then drops the transport.
Simulator::Simulator(SimOptions options) : options_(std::move(options)) {
  // A negative address means the kind's default.
  address_ = options_.address >= 0 ? static_cast<std::uint8_t>(options_.address) : DefaultAddress(options_.kind);
}

Simulator::~Simulator() { Stop(); }

bool Simulator::Start(std::string* error) {
  DeviceSetup setup;
  setup.kind = options_.kind;
  setup.scheme = options_.scheme;
  setup.systems = options_.systems;
  setup.seed = options_.seed;
  setup.address = address_;
  setup.serialNumber = options_.serialNumber;
  setup.clock = DeviceClock(DeviceClockSource(options_));
  device_ = MakeDevice(setup);
  // The image is written before any transport opens, so a failed write leaves nothing listening.
  if (!options_.saveImage.empty() && !WriteFileBytes(options_.saveImage, device_->SavedImage(), error)) return false;

  // A set tcpPort takes precedence over ptyPath.
  transport_ =
      options_.tcpPort ? OpenTcp(*options_.tcpPort, error, options_.idlePollMs) : OpenPty(options_.ptyPath, error);
  if (!transport_) return false;
  if (options_.modem) {
    // A baud of zero or less reports 9600 in the default CONNECT reply.
    const int baud = options_.pacing.baud > 0 ? options_.pacing.baud : 9600;
    modem_ = std::make_unique<ModemLine>(options_.modemReply.value_or("CONNECT " + std::to_string(baud)),
                                         std::chrono::milliseconds(options_.modemGuardMs));
  }
  handler_ = std::make_unique<RequestHandler>(*device_, address_, deviceLock_);
  faults_ = std::make_unique<FaultInjector>(options_.fault, options_.faultEvery, options_.seed, options_.faultTimes,
                                            options_.faultDelayMs);
  session_ = std::make_unique<LineSession>(*handler_, *faults_, modem_.get());
  stop_ = false;
  thread_ = std::thread([this] { transport_->Serve(*session_, options_.pacing, stop_); });
  return true;
}

DeviceClock::Source DeviceClockSource(const SimOptions& options) {
  // With no start time and rate 1, the given source is used as is; otherwise the clock starts at
  // clockStart, or at the source's time now, and runs at clockRate.
  if (!options.clockStart && options.clockRate == 1) return options.clockSource;
  return ClockRunningFrom(options.clockStart.value_or(options.clockSource()), options.clockRate);
}

void Simulator::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  transport_.reset();
}

std::string Simulator::StartLine() const { return transport_ ? transport_->StartLine() : ""; }

int Simulator::TcpPort() const { return transport_ ? TcpPortOf(*transport_) : -1; }

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  // trunc replaces an existing file; a failed open also leaves the stream failed, so the one check
  // after write covers both cases.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Zero until Start has built the handler.
int Simulator::WritesServed() const { return handler_ ? handler_->WritesServed() : 0; }

}  // namespace vudero::sim
