// SPDX-License-Identifier: Apache-2.0
#include "workflow/link_targets.h"

#include "settings/ini_file.h"

namespace vudero {
namespace {

SerialLine SerialLineOf(const ConnectionSettings& s, bool dial) {
  return SerialLine{s.port, IntOrDefault(s.baudRate, 9600), dial ? s.phoneNumber : std::string()};
}

}  // namespace

LinkTarget MakeLinkTarget(const ConnectionSettings& s) {
  LinkTarget target;
  target.netAddress = s.netAddr;
  if (s.link == LinkKind::TCP)
    target.line = TcpPeer{s.ipAddr, IntOrDefault(s.ipPort, 10001)};
  else
    target.line = SerialLineOf(s, s.link == LinkKind::Modem);
  return target;
}

LinkTarget MakeSerialLineTarget(const ConnectionSettings& s) { return LinkTarget{SerialLineOf(s, false), s.netAddr}; }

}  // namespace vudero
