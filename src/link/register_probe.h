// SPDX-License-Identifier: Apache-2.0
#pragma once
// Short register reads at one address after another over one open line,
// each waiting a bounded time for its whole reply: the address scan's
// exchange. No retries, no trace, no modem: a silent address costs one
// time-out and no more.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "link/link_target.h"
#include "link/transport.h"

namespace vudero {

enum class ProbeOutcome {
  Answered,   // a reply of the expected length with a good CRC
  Silent,     // no byte within the time-out
  BadCrc,     // the expected length, but the CRC does not match
  Exception,  // an exception reply (code in exceptionCode)
  Garbled,    // bytes came, but not a whole reply from this address
};

struct ProbeReply {
  ProbeOutcome outcome = ProbeOutcome::Silent;
  std::vector<std::uint8_t> data;  // the register bytes, ascending device address
  std::uint8_t exceptionCode = 0;
};

class RegisterProbe {
 public:
  // Opens a direct serial line (8N2) or connects to a TCP peer; returns
  // why it could not, or an empty text.
  std::string Open(const std::variant<SerialLine, TcpPeer>& line);
  // Takes a line that is already open (tests).
  void Adopt(std::unique_ptr<Transport> transport) { transport_ = std::move(transport); }

  // Function 0x03 for `lengthBytes` (even) from device byte `startByte`.
  ProbeReply ReadRegisters(std::uint8_t address, std::uint32_t startByte, std::uint32_t lengthBytes, int timeoutMs);

 private:
  std::unique_ptr<Transport> transport_;
};

}  // namespace vudero
