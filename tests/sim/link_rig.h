// SPDX-License-Identifier: Apache-2.0
#pragma once
// The project's link layer against a simulator running in-process, over
// each way the program reaches a device.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <span>

#include "link/worker.h"
#include "sim/simulator.h"
#include "workflow/command_records.h"

namespace vudero::sim::testing {

enum class Line { Tcp, Pty, ModemPty };

inline const char* LineName(Line line) {
  return line == Line::Tcp ? "tcp" : line == Line::Pty ? "pty" : "modem on pty";
}

inline std::string UniqueTempPath(const std::string& stem) {
  static std::atomic<int> number{0};
  return "/tmp/vudero-sim-test-" + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++number);
}

// A simulator on the given line, started with the options the test adjusts.
inline std::unique_ptr<Simulator> StartSimulator(Line line, SimOptions options = {}) {
  if (line == Line::Tcp) {
    options.tcpPort = 0;
  } else {
    options.ptyPath = UniqueTempPath("pty");
    options.modem = line == Line::ModemPty;
    options.modemGuardMs = 0;  // the fast timing profile pauses only 1 ms before "+++"
  }
  auto simulator = std::make_unique<Simulator>(options);
  std::string error;
  if (!simulator->Start(&error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return simulator;
}

// How often text occurs among the bytes the trace file logged as sent.
inline int CountInTrace(const std::string& tracePath, const std::string& text) {
  std::ifstream in(tracePath);
  std::string line, sent;
  while (std::getline(in, line))
    if (line.rfind(" out ", 0) == 0) sent += static_cast<char>(std::stoi(line.substr(5)));
  int count = 0;
  for (std::size_t at = sent.find(text); at != std::string::npos; at = sent.find(text, at + 1)) ++count;
  return count;
}

// The fast profile, but a modem gets time to answer its reset string even
// on a busy machine: five empty polls of 3 ms are too short for that.
inline TimingProfile ProfileFor(Line line) {
  TimingProfile profile = TimingProfile::Fast();
  if (line == Line::ModemPty) {
    profile.serialReadTimeoutMs = 20;
    profile.modemDialFirstBudget = 100;
  }
  return profile;
}

struct LinkRig {
  explicit LinkRig(Line line, const Simulator& simulator)
      : line(line),
        port(simulator.TcpPort()),
        path(line == Line::Tcp ? "" : simulator.StartLine().substr(std::string("listening pty ").size())),
        address(simulator.Address()),
        tracePath(UniqueTempPath("trace")),
        images(std::make_unique<DeviceImages>()),
        worker(std::make_unique<LinkWorker>(ProfileFor(line), tracePath)) {
    worker->SetPauseMs(1);
    worker->SetAttemptCount(5);
  }
  ~LinkRig() {
    worker.reset();
    if (!std::getenv("VUDERO_KEEP_TRACE")) std::remove(tracePath.c_str());
  }

  // Runs one command to its end; false if the worker never finished.
  bool Run(WorkerCommand command) {
    LinkTarget target;
    target.netAddress = address;
    if (line == Line::Tcp)
      target.line = TcpPeer{"127.0.0.1", port};
    else
      target.line = SerialLine{path, 9600, line == Line::ModemPty ? "5551234" : ""};
    CommandRecord record = MakeCommandRecord(command, target, *images);
    if (plan) record.indicatorPlan = plan;
    worker->Start(std::move(record));
    return worker->WaitSuspended(std::chrono::seconds(90));
  }

  // Reads the heat meter block and takes it as the image and its diff
  // base, as the program does after "Прочитать текущие".
  bool ReadIntoImages() {
    if (!Run(WorkerCommand::ReadCurrent) || worker->GetResult() != ExchangeResult::Ok) return false;
    for (std::size_t k = 0; k < kConfigSize; ++k)
      images->configImage[k] = images->configBase[k] = images->receiveArea[kConfigSize - 1 - k];
    return true;
  }

  Line line;
  int port;
  std::string path;
  std::uint8_t address;
  std::string tracePath;
  std::unique_ptr<DeviceImages> images;
  std::unique_ptr<LinkWorker> worker;
  // When set, command 14 reads these spans instead of the archive plan's.
  IndicatorPlanFn plan;
};

}  // namespace vudero::sim::testing
