// SPDX-License-Identifier: Apache-2.0
#pragma once
// The address scan: each address of a range asked once for its identity
// words with a short register read, and the devices that answered.

#include <functional>
#include <vector>

#include "link/register_probe.h"
#include "model/device_identity.h"

namespace vudero {

struct FoundDevice {
  int address = 0;
  DeviceIdentity identity;
};

// Called after each address with what came back.
using ScanProgress = std::function<void(int address, const ProbeReply& reply)>;

// Asks addresses from..to in turn over the probe's open line; ends early,
// with what it found, once `stopped` says so.
std::vector<FoundDevice> ScanAddresses(RegisterProbe& probe, int from, int to, int timeoutMs,
                                       const ScanProgress& progress = {}, const std::function<bool()>& stopped = {});

}  // namespace vudero
