// SPDX-License-Identifier: Apache-2.0
#include "link/termination_flush.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "link/trace_file.h"

namespace vudero {

void FlushTracesOnTermination(FirstSignalHandler firstSignal) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Threads started later inherit the mask.
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
  std::thread([signals, firstSignal] {
    int received = 0;
    for (bool first = true;; first = false) {
      if (sigwait(&signals, &received) != 0) return;
      FlushOpenTraces();
      if (!first || firstSignal == nullptr || !firstSignal(received)) break;
    }
    // Ended by the signal itself, as without this thread.
    ::signal(received, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, received);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(received);
  }).detach();
}

}  // namespace vudero
