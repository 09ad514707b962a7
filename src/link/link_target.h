// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where an operation connects: a serial line (dialled through a modem when a
// telephone number is given) or a TCP peer, and the device's network address.

#include <cstdint>
#include <string>
#include <variant>

namespace vudero {

struct SerialLine {
  std::string port;  // PortName
  std::int32_t baud = 9600;
  std::string phone;  // PhoneNumber; empty: a direct line, no modem
};

struct TcpPeer {
  std::string host;  // HostAddress
  std::int32_t port = 10001;
};

struct LinkTarget {
  std::variant<SerialLine, TcpPeer> line;
  std::int32_t netAddress = 0;  // one byte used

  bool IsTcp() const { return std::holds_alternative<TcpPeer>(line); }
  // Only a serial line can carry a modem.
  bool DialsModem() const {
    const auto* serial = std::get_if<SerialLine>(&line);
    return serial != nullptr && !serial->phone.empty();
  }
};

}  // namespace vudero
