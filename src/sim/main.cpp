// SPDX-License-Identifier: Apache-2.0
// vudero-sim: a heat meter, flowmeter or indicator on TCP or a serial line.

#include <signal.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "sim/options.h"
#include "sim/simulator.h"
#include "version/program_version.h"

int main(int argc, char** argv) {
  using namespace vudero::sim;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "vudero-sim " << vudero::kProgramVersion << "\n";
    return 0;
  }
  auto parsed = ParseOptions(args);
  if (auto* reason = std::get_if<std::string>(&parsed)) {
    std::cerr << "vudero-sim: " << *reason << "\n" << kUsage;
    return 2;
  }

  // The serving thread inherits the blocked set, so only sigwait below
  // sees the termination signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Simulator simulator(std::get<SimOptions>(parsed));
  std::string error;
  if (!simulator.Start(&error)) {
    std::cerr << "vudero-sim: " << error << "\n";
    return 1;
  }
  std::cout << simulator.StartLine() << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  simulator.Stop();
  return 0;
}
