// SPDX-License-Identifier: Apache-2.0
#pragma once
// vudero-sim --fleet as a process for the poller's end-to-end tests: its
// meters as it lists them, and the configuration it writes.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../cli/process.h"

namespace vudero::testing {

struct FleetMeter {
  int port = 0;
  int address = 0;
  std::string kind, serial, state;
  int system = 0;
};

// vudero-sim --fleet for the life of the object; its list read once it is
// written whole. It writes NAME.toml and NAME-list.tsv into `dir`.
class FleetSimulator {
 public:
  FleetSimulator(const std::filesystem::path& dir, std::vector<std::string> args, const std::string& name = "fleet") {
    const std::filesystem::path list = dir / (name + "-list.tsv");
    args.insert(args.end(), {"--fleet-list", list.string(), "--fleet-config", (dir / (name + ".toml")).string()});
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = detail::Spawn(BinPath("vudero-sim"), args, dir, fds[1], 2);
    ::close(fds[1]);
    // The start line comes once every meter listens and both files are written.
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    if (line.rfind("fleet of ", 0) != 0) throw std::runtime_error("fleet did not start: " + line);
    std::istringstream in(detail::Slurp(list));
    for (std::string row; std::getline(in, row);) {
      if (row.empty() || row[0] == '#') continue;
      std::istringstream fields(row);
      FleetMeter m;
      std::string port;
      fields >> port >> m.address >> m.kind >> m.serial >> m.system >> m.state;
      m.port = port.rfind("/", 0) == 0 ? 0 : std::stoi(port);
      meters_.push_back(m);
    }
  }
  ~FleetSimulator() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  FleetSimulator(const FleetSimulator&) = delete;
  FleetSimulator& operator=(const FleetSimulator&) = delete;

  const std::vector<FleetMeter>& Meters() const { return meters_; }

 private:
  pid_t pid_ = -1;
  std::vector<FleetMeter> meters_;
};

// The configuration names the fleet's meters "m001", "m002", … in list order.
inline std::string IdOf(std::size_t index) {
  std::string number = std::to_string(index + 1);
  return "m" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

}  // namespace vudero::testing
