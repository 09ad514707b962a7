// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/fleet_config.h"

namespace vudero::fleet {

namespace {

std::string TcpText(const TcpPeer& peer) { return "tcp:" + peer.host + ":" + std::to_string(peer.port); }

}  // namespace

// A serial line and a modem are told apart by the phone, so that one
// device path is never both (the configuration refuses that).
std::string LineKey(const LinkTarget& target, const std::string& site) {
  if (const auto* peer = std::get_if<TcpPeer>(&target.line)) return TcpText(*peer);
  const auto& serial = std::get<SerialLine>(target.line);
  return (serial.phone.empty() ? "serial:" : "modem:") + serial.port + (site.empty() ? "" : "@" + site);
}

std::string LineKey(const MeterConfig& meter) { return LineKey(meter.target, meter.site); }

bool IsSiteName(std::string_view name) {
  constexpr std::string_view kSiteCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
  return !name.empty() && name.size() <= 64 && name.find_first_not_of(kSiteCharacters) == std::string_view::npos;
}

bool ReachableFrom(const MeterConfig& meter, const std::string& site) {
  return meter.target.IsTcp() || meter.site == site;
}

std::string LinkText(const LinkTarget& target) {
  if (!target.DialsModem()) return LineKey(target);
  const auto& serial = std::get<SerialLine>(target.line);
  return "modem:" + serial.port + ":" + serial.phone;
}

}  // namespace vudero::fleet
