// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/fleet_config.h"

namespace vudero::fleet {

namespace {

std::string TcpText(const TcpPeer& peer) { return "tcp:" + peer.host + ":" + std::to_string(peer.port); }

}  // namespace

// A serial line and a modem are told apart by the phone, so that one
// device path is never both (the configuration refuses that).
std::string LineKey(const LinkTarget& target) {
  if (const auto* peer = std::get_if<TcpPeer>(&target.line)) return TcpText(*peer);
  const auto& serial = std::get<SerialLine>(target.line);
  return (serial.phone.empty() ? "serial:" : "modem:") + serial.port;
}

std::string LinkText(const LinkTarget& target) {
  if (!target.DialsModem()) return LineKey(target);
  const auto& serial = std::get<SerialLine>(target.line);
  return "modem:" + serial.port + ":" + serial.phone;
}

}  // namespace vudero::fleet
