// SPDX-License-Identifier: Apache-2.0
#pragma once
// Enumerating the present serial devices through libudev.

#include "devices/device_tree.h"

namespace vudero {

// The present serial devices grouped into the device list's classes. Terminals
// with no device behind them (consoles, pseudo-terminals) and on-board
// ports the kernel reserves without a UART (port type unknown) are left out.
// No udev at all gives an empty tree.
DeviceTree EnumerateSerialDevices();

}  // namespace vudero
