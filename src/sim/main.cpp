// SPDX-License-Identifier: Apache-2.0
// vudero-sim: a heat meter, flowmeter or indicator on TCP or a serial line,
// or a fleet of them.

#include <signal.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "sim/fleet.h"
#include "sim/options.h"
#include "sim/simulator.h"
#include "version/program_version.h"

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no part expects ends the program (std::terminate)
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

  // The serving threads inherit the blocked set, so only sigwait below
  // sees the termination signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const CommandLine& command = std::get<CommandLine>(parsed);
  std::string error;
  std::unique_ptr<Simulator> simulator;
  std::unique_ptr<Fleet> fleet;
  if (command.fleet.count > 0) {
    fleet = std::make_unique<Fleet>(command.device, command.fleet);
    if (!fleet->Start(&error)) {
      std::cerr << "vudero-sim: " << error << "\n";
      return 1;
    }
    std::cout << fleet->StartLine() << "\n";
    if (command.fleet.listPath.empty()) std::cout << fleet->ListText();
    std::cout << std::flush;
  } else {
    simulator = std::make_unique<Simulator>(command.device);
    if (!simulator->Start(&error)) {
      std::cerr << "vudero-sim: " << error << "\n";
      return 1;
    }
    std::cout << simulator->StartLine() << std::endl;
  }

  int signal = 0;
  sigwait(&stopSignals, &signal);
  if (fleet) fleet->Stop();
  if (simulator) simulator->Stop();
  return 0;
}
