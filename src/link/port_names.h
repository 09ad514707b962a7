// SPDX-License-Identifier: Apache-2.0
#pragma once
// Port names as users and settings files bring them: a path is used as it
// stands, "COMn" is the n-th serial port of the original platform, any other
// bare name is a device under /dev.

#include <string>

namespace vudero {

std::string PortDevicePath(const std::string& portName);

}  // namespace vudero
