// SPDX-License-Identifier: Apache-2.0
#include "sim/line_session.h"

#include <string>

namespace vudero::sim {

std::vector<Outgoing> LineSession::OnBytes(const std::uint8_t* bytes, std::size_t count) {
  std::vector<Outgoing> out;
  // Without a modem, every received byte goes to the request handler.
  std::vector<std::uint8_t> protocol(bytes, bytes + count);
  if (modem_) {
    // With a modem, its answers go back on the line as non-replies, and only what it passes
    // through reaches the handler.
    ModemLine::Output modem = modem_->Feed(bytes, count, ModemLine::Clock::now());
    if (!modem.toLine.empty()) out.push_back({{modem.toLine.begin(), modem.toLine.end()}, false});
    protocol = std::move(modem.toDevice);
  }
  if (protocol.empty()) return out;
  for (auto& reply : handler_.Feed(protocol.data(), protocol.size())) {
    // Each reply's first byte is the answering address, which picks a station's injector if one is
    // set.
    FaultInjector& faults = FaultsFor(reply);
    std::vector<std::uint8_t> wire = faults.Apply(std::move(reply));
    const bool dropped = faults.TakeLineDropped();
    // A lost carrier or dropped line hangs up the modem and resets the handler, so bytes of the
    // next call start afresh.
    if ((faults.TakeCarrierLost() || dropped) && modem_) {
      modem_->HangUp();
      handler_.Reset();
    }
    if (dropped && modem_) {
      // A modem tells its computer that the call is gone.
      const std::string text = "\r\nNO CARRIER\r\n";
      wire.insert(wire.end(), text.begin(), text.end());
    }
    // A drop is sent even with no bytes, so the caller still learns to drop the line.
    if (!wire.empty() || dropped) out.push_back({std::move(wire), true, faults.TakeDelayMs(), dropped});
  }
  return out;
}

FaultInjector& LineSession::FaultsFor(const std::vector<std::uint8_t>& reply) {
  // Empty replies and addresses without their own faults use the line's injector.
  FaultInjector* station = reply.empty() ? nullptr : stationFaults_[reply[0]];
  return station ? *station : faults_;
}

void LineSession::OnDisconnect() {
  if (modem_) modem_->HangUp();
  handler_.Reset();
}

}  // namespace vudero::sim
