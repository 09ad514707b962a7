// SPDX-License-Identifier: Apache-2.0
#include "cli/interruption.h"

#include <atomic>

#include "link/termination_flush.h"

namespace vudero {
namespace {

std::atomic<bool> stoppable{false};
std::atomic<int> stopSignal{0};

// Returns false until AllowStopping has run, so the signal is not taken. After that, the signal is
// recorded for StopSignal to report.
bool AskToStop(int signal) {
  if (!stoppable.load()) return false;
  stopSignal.store(signal);
  return true;
}

}  // namespace

void StopOnTermination() { FlushTracesOnTermination(AskToStop); }
void AllowStopping() { stoppable.store(true); }
int StopSignal() { return stopSignal.load(); }

}  // namespace vudero
