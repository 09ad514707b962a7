// SPDX-License-Identifier: Apache-2.0
#pragma once
// SIGINT and SIGTERM during `run` let the running reads end at their next
// exchange (a modem is hung up) and each meter already read stays stored;
// a second signal ends the process at once. Other commands end at the
// first signal. The traces are flushed on either path.

#include <atomic>

namespace vudero::poll {

// Call first thing in main, before any thread starts.
void StopOnTermination();
// From now on the first signal sets StopFlag() instead of ending the process.
void AllowStopping();
const std::atomic<bool>& StopFlag();
// The signal that asked to stop, or 0.
int StopSignal();

}  // namespace vudero::poll
