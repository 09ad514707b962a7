#pragma once
// The computer's serial devices, as the connection dialog offers them.

#include <string>
#include <vector>

namespace vudero {

// Paths of the serial devices under `devDir` (USB adapters first, then the
// built-in ports), in natural order: ttyS2 before ttyS10.
std::vector<std::string> ListSerialPorts(const std::string& devDir = "/dev");

}  // namespace vudero
