// SPDX-License-Identifier: Apache-2.0
#include "sim/sim_device.h"

#include <algorithm>

#include "sim/heat_device.h"
#include "sim/indicator_device.h"

namespace vudero::sim {

// Picks the device class for a setup and copies device memory out with padding. Any kind other
// than Indicator builds a HeatDevice.
std::unique_ptr<SimDevice> MakeDevice(const DeviceSetup& setup) {
  if (setup.kind == DeviceKind::Indicator) return std::make_unique<IndicatorDevice>(setup);
  return std::make_unique<HeatDevice>(setup);
}

void CopyOut(const std::vector<std::uint8_t>& memory, std::size_t offset, std::size_t length, std::uint8_t* out,
             std::uint8_t fill) {
  // An offset at or past the end copies nothing; e.g. memory of 100 bytes, offset 90 and length 20
  // copy 10 bytes and fill 10.
  const std::size_t available = offset < memory.size() ? std::min(length, memory.size() - offset) : 0;
  if (available > 0) std::copy_n(memory.begin() + static_cast<std::ptrdiff_t>(offset), available, out);
  std::fill(out + available, out + length, fill);
}

}  // namespace vudero::sim
