// SPDX-License-Identifier: Apache-2.0
#include "fleet/meter_definitions.h"

namespace vudero::fleet {

MeterDefinition DefinitionOf(const MeterConfig& meter) {
  // A TCP target gets no site, so the store does not tie it to one. A serial or modem target
  // carries the meter's site, which may be empty.
  return {meter.id,
          LinkText(meter.target),
          meter.target.netAddress,
          meter.system,
          meter.target.IsTcp() ? std::nullopt : std::optional<std::string>(meter.site),
          LineKey(meter)};
}

std::vector<MeterDefinition> DefinitionsOf(const FleetConfig& config) {
  std::vector<MeterDefinition> meters;
  // One definition per configured meter, in configuration order.
  meters.reserve(config.meters.size());
  for (const MeterConfig& meter : config.meters) meters.push_back(DefinitionOf(meter));
  return meters;
}

}  // namespace vudero::fleet
