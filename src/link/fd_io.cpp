// SPDX-License-Identifier: Apache-2.0
// Descriptor helpers shared by the serial and TCP transports, and the
// real-time pause of a transport.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "link/read_ahead.h"
#include "link/transport.h"

namespace vudero {

void Transport::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool WaitFd(int fd, short events, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd entry{fd, events, 0};
    // Rounded up: a wait cut short by truncation would make a silent poll
    // cheaper than its pause.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int rc = ::poll(&entry, 1, left > 0 ? static_cast<int>(left) : 0);
    if (rc > 0) return true;
    if (rc == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool ReadAhead::Fill(int fd, bool* ended) {
  Clear();
  for (;;) {
    const ssize_t n = ::read(fd, bytes_.data(), bytes_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (ended) *ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      return false;
    }
    end_ = static_cast<std::size_t>(n);
    return true;
  }
}

}  // namespace vudero
