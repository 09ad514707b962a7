// SPDX-License-Identifier: Apache-2.0
#pragma once
// vudero-cli scan: the devices that answer on a line, one line each.

#include <string>

#include "cli/cli_options.h"

namespace vudero {

// The wait per address when --timeout is not given: short on TCP, and on a
// serial line long enough for the reply at the line's rate.
int DefaultScanTimeoutMs(const std::variant<SerialLine, TcpPeer>& line);

// The failure to report (also "no device found"), or an empty text.
std::string RunScan(const ScanOptions& options);

}  // namespace vudero
