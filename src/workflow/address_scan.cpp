// SPDX-License-Identifier: Apache-2.0
#include "workflow/address_scan.h"

namespace vudero {

std::vector<FoundDevice> ScanAddresses(RegisterProbe& probe, int from, int to, int timeoutMs,
                                       const ScanProgress& progress, const std::function<bool()>& stopped) {
  std::vector<FoundDevice> found;
  // The stop request is checked before each address, so a read already started finishes first;
  // from greater than to asks nothing.
  for (int address = from; address <= to && !(stopped && stopped()); ++address) {
    // The identity registers read depend on the address being asked.
    const IdentitySpan span = IdentitySpanAt(address);
    const ProbeReply reply =
        probe.ReadRegisters(static_cast<std::uint8_t>(address), static_cast<std::uint32_t>(span.start),
                            static_cast<std::uint32_t>(span.length), timeoutMs);
    // Only an Answered reply adds a device; other outcomes are still handed to progress.
    if (reply.outcome == ProbeOutcome::Answered) found.push_back({address, DecodeIdentity(address, reply.data)});
    // Progress is called for every address tried, answered or not.
    if (progress) progress(address, reply);
  }
  return found;
}

}  // namespace vudero
