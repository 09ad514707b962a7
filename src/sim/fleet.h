// SPDX-License-Identifier: Apache-2.0
#pragma once
// Many simulated meters at once, for the fleet poller: a port of
// 127.0.0.1 per meter, or all of them on one shared line. The meters'
// list and a ready poller configuration are written once all listen.

#include <memory>
#include <string>
#include <vector>

#include "sim/fleet_files.h"
#include "sim/simulator.h"

namespace vudero::sim {

class SharedLine;

struct FleetOptions {
  int count = 0;  // 0: no fleet, one device
  int silent = 0;
  int faulty = 0;
  std::string listPath;
  std::string configPath;
};

class Fleet {
 public:
  // base gives the line (tcpPort 0, or ptyPath), the seed, the pacing and
  // the clock every meter shares.
  Fleet(SimOptions base, FleetOptions fleet);
  ~Fleet();
  Fleet(const Fleet&) = delete;
  Fleet& operator=(const Fleet&) = delete;

  bool Start(std::string* error);
  void Stop();

  std::string StartLine() const;
  const std::vector<FleetRow>& Rows() const { return rows_; }
  std::string ListText() const { return FleetListText(rows_); }

 private:
  bool StartTcpMeters(const std::vector<FleetMeter>& meters, const DeviceClock::Source& clock, std::string* error);
  bool StartSharedLine(const std::vector<FleetMeter>& meters, const DeviceClock::Source& clock, std::string* error);

  SimOptions base_;
  FleetOptions fleet_;
  FleetLinks links_;
  std::vector<FleetRow> rows_;
  std::vector<std::unique_ptr<Simulator>> meters_;
  std::unique_ptr<SharedLine> line_;
};

}  // namespace vudero::sim
