// SPDX-License-Identifier: Apache-2.0
#pragma once
// The simulator's command line.

#include <string>
#include <variant>
#include <vector>

#include "sim/fleet.h"
#include "sim/simulator.h"

namespace vudero::sim {

struct CommandLine {
  SimOptions device;  // the one device, or what the fleet's meters share
  FleetOptions fleet;
};

// The options, or the reason the command line is refused.
std::variant<CommandLine, std::string> ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace vudero::sim
