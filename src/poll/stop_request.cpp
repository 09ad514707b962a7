// SPDX-License-Identifier: Apache-2.0
#include "poll/stop_request.h"

#include "link/termination_flush.h"

namespace vudero::poll {
namespace {

std::atomic<bool> stoppable{false};
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};

// Returns false until AllowStopping has been called. After that it stores the signal before it
// sets the flag, so a thread that sees the flag set also sees the signal.
bool AskToStop(int signal) {
  if (!stoppable.load()) return false;
  stopSignal.store(signal);
  stopRequested.store(true);
  return true;
}

}  // namespace

void StopOnTermination() { FlushTracesOnTermination(AskToStop); }
void AllowStopping() { stoppable.store(true); }
const std::atomic<bool>& StopFlag() { return stopRequested; }
int StopSignal() { return stopSignal.load(); }

}  // namespace vudero::poll
