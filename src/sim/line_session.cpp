#include "sim/line_session.h"

namespace vudero::sim {

std::vector<Outgoing> LineSession::OnBytes(const std::uint8_t* bytes, std::size_t count) {
  std::vector<Outgoing> out;
  std::vector<std::uint8_t> protocol(bytes, bytes + count);
  if (modem_) {
    ModemLine::Output modem = modem_->Feed(bytes, count, ModemLine::Clock::now());
    if (!modem.toLine.empty()) out.push_back({{modem.toLine.begin(), modem.toLine.end()}, false});
    protocol = std::move(modem.toDevice);
  }
  if (protocol.empty()) return out;
  for (auto& reply : handler_.Feed(protocol.data(), protocol.size())) {
    std::vector<std::uint8_t> wire = faults_.Apply(std::move(reply));
    if (faults_.TakeCarrierLost() && modem_) {
      modem_->HangUp();
      handler_.Reset();
    }
    if (!wire.empty()) out.push_back({std::move(wire), true});
  }
  return out;
}

void LineSession::OnDisconnect() {
  if (modem_) modem_->HangUp();
  handler_.Reset();
}

}  // namespace vudero::sim
