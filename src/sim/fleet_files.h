// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a running fleet tells its users: the list of meters (one line per
// meter, and per system of an indicator) and the same fleet as a ready
// configuration for the fleet poller.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/fleet_roster.h"

namespace vudero::sim {

// Where the meters are served: a TCP port each, or one shared line.
struct FleetLinks {
  std::vector<int> ports;  // per meter, for a TCP fleet
  std::string linePath;    // the pty of a shared line
  int lineBaud = 9600;
};

struct FleetRow {
  std::string link;  // the port, or the line's path
  std::uint8_t address = 1;
  DeviceKind kind = DeviceKind::Heat;
  std::uint32_t serial = 0;
  int system = 0;
  MeterState state = MeterState::Ok;
};

std::vector<FleetRow> FleetRows(const std::vector<FleetMeter>& meters, const FleetLinks& links);

// A header "# port\taddress\tkind\tserial\tsystem\tstate", then a
// tab-separated line per row.
std::string FleetListText(const std::vector<FleetRow>& rows);
// A [defaults] table and a [[meter]] table per row, ids "m001", "m002"...
std::string FleetConfigText(const std::vector<FleetRow>& rows, const FleetLinks& links);

// Writes the text beside path, then renames it there, so a reader waiting
// for the file never sees it half written.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string* error);

}  // namespace vudero::sim
