// SPDX-License-Identifier: Apache-2.0
#pragma once
// Port names as users and settings files bring them: a path is used as it
// stands, "COMn" (as settings files written under Windows name ports) is
// the n-th serial port, /dev/ttyS(n-1), any other bare name is a device
// under /dev.

#include <string>

namespace vudero {

std::string PortDevicePath(const std::string& portName);

}  // namespace vudero
