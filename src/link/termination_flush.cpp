#include "link/termination_flush.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "link/trace_file.h"

namespace vudero {

void FlushTracesOnTermination() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Threads started later inherit the mask.
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
  std::thread([signals] {
    int received = 0;
    if (sigwait(&signals, &received) != 0) return;
    FlushOpenTraces();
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
