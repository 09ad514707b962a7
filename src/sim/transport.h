// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ways the program reaches the simulated device. Each serves one line
// session until stop is set.

#include <atomic>
#include <memory>
#include <string>

#include "sim/line_session.h"

namespace vudero::sim {

class Transport {
 public:
  virtual ~Transport() = default;
  // The line printed on start, e.g. "listening tcp 127.0.0.1:5020".
  virtual std::string StartLine() const = 0;
  virtual void Serve(LineSession& session, const Pacing& pacing, const std::atomic<bool>& stop) = 0;
};

// Listens on 127.0.0.1:port (0 picks a free port). One client at a time;
// a new connection replaces the old one. An idle line looks at the stop
// flag every idlePollMs.
std::unique_ptr<Transport> OpenTcp(int port, std::string* error, int idlePollMs = 20);
int TcpPortOf(const Transport& transport);  // -1 for other transports

// A pseudo-terminal with a symbolic link to its slave at linkPath.
std::unique_ptr<Transport> OpenPty(const std::string& linkPath, std::string* error);

}  // namespace vudero::sim
