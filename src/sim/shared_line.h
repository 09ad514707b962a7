// SPDX-License-Identifier: Apache-2.0
#pragma once
// Several meters on one pty, as on an RS-485 line: every request reaches
// all of them and only the addressed one answers.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/fault_injector.h"
#include "sim/line_session.h"
#include "sim/sim_device.h"

namespace vudero::sim {

class RequestHandler;
class Transport;

struct LineStation {
  DeviceSetup setup;
  FaultKind fault = FaultKind::None;
};

class SharedLine {
 public:
  SharedLine(std::vector<LineStation> stations, std::string ptyPath, Pacing pacing);
  ~SharedLine();
  SharedLine(const SharedLine&) = delete;
  SharedLine& operator=(const SharedLine&) = delete;

  bool Start(std::string* error);
  void Stop();
  std::string StartLine() const;

 private:
  std::vector<LineStation> stations_;
  std::string ptyPath_;
  Pacing pacing_;
  std::vector<std::unique_ptr<SimDevice>> devices_;
  std::deque<std::mutex> locks_;
  std::deque<FaultInjector> stationFaults_;
  FaultInjector lineFaults_;
  std::unique_ptr<RequestHandler> handler_;
  std::unique_ptr<Transport> transport_;
  std::unique_ptr<LineSession> session_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vudero::sim
