// SPDX-License-Identifier: Apache-2.0
#pragma once
// The configured meters as the store registers them.

#include <vector>

#include "fleet_plan/fleet_config.h"
#include "fleet_store/fleet_store.h"

namespace vudero::fleet {

// A TCP meter may be read from every site; a serial or modem meter only by
// the pollers of its own site.
MeterDefinition DefinitionOf(const MeterConfig& meter);
std::vector<MeterDefinition> DefinitionsOf(const FleetConfig& config);

}  // namespace vudero::fleet
