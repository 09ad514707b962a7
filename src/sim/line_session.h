// SPDX-License-Identifier: Apache-2.0
#pragma once
// One line to the device, whatever carries it: the optional modem, the
// request handler and the fault injector, turning received bytes into the
// bytes to send back.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/fault_injector.h"
#include "sim/modem_line.h"
#include "sim/request_handler.h"

namespace vudero::sim {

struct Outgoing {
  std::vector<std::uint8_t> bytes;
  bool isReply = false;    // a protocol reply (delayed by --reply-delay), or a modem answer
  int extraDelayMs = 0;    // an injected slow reply waits this much longer
  bool dropsLine = false;  // an injected fault: the line drops once these bytes are out
};

class LineSession {
 public:
  LineSession(RequestHandler& handler, FaultInjector& faults, ModemLine* modem)
      : handler_(handler), faults_(faults), modem_(modem) {}

  // Replies of the device at this address go through these faults in place
  // of the line's: one bad meter among good ones on a shared line.
  void SetStationFaults(std::uint8_t address, FaultInjector& faults) { stationFaults_[address] = &faults; }

  std::vector<Outgoing> OnBytes(const std::uint8_t* bytes, std::size_t count);
  // The peer went away: a modem loses its call, a partial request is dropped.
  void OnDisconnect();

 private:
  RequestHandler& handler_;
  FaultInjector& FaultsFor(const std::vector<std::uint8_t>& reply);

  FaultInjector& faults_;
  ModemLine* modem_;
  std::array<FaultInjector*, 256> stationFaults_{};
};

// Line timing: replies paced at the real time of `baud` Bd with 8N2 framing
// (11 bits a byte; 0 = no pacing), after `replyDelayMs`.
struct Pacing {
  int baud = 0;
  int replyDelayMs = 0;
};

}  // namespace vudero::sim
