// SPDX-License-Identifier: Apache-2.0
#include "sim/fd_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace vudero::sim {
namespace {

constexpr int kBitsPerByte = 11;  // start, 8 data, 2 stop
constexpr int kSleepSliceMs = 20;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t count) {
  while (count > 0) {
    // send() keeps a closed socket from raising SIGPIPE; a pty is no socket.
    ssize_t n = ::send(fd, data, count, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 50);
      continue;
    }
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// Sleeps in slices so that a stop request is not held up by a slow line.
bool SleepUnlessStopped(std::chrono::microseconds total, const std::atomic<bool>& stop) {
  const auto until = std::chrono::steady_clock::now() + total;
  while (!stop.load()) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::microseconds(0)) return true;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kSleepSliceMs)));
  }
  return false;
}

}  // namespace

bool SendPaced(int fd, const Outgoing& out, const Pacing& pacing, const std::atomic<bool>& stop) {
  const int delayMs = (out.isReply ? pacing.replyDelayMs : 0) + out.extraDelayMs;
  if (delayMs > 0 && !SleepUnlessStopped(std::chrono::milliseconds(delayMs), stop)) return false;
  if (pacing.baud <= 0) return WriteAll(fd, out.bytes.data(), out.bytes.size());
  // Chunks of about 10 ms of line time.
  const std::size_t chunk = std::max(1, pacing.baud / kBitsPerByte / 100);
  const auto lineTime = [&](std::size_t bytes) {
    return std::chrono::microseconds(static_cast<std::int64_t>(bytes) * kBitsPerByte * 1000000 / pacing.baud);
  };
  const auto start = std::chrono::steady_clock::now();
  // A chunk leaves when its last bit would have reached the far end.
  for (std::size_t sent = 0; sent < out.bytes.size();) {
    const std::size_t n = std::min(chunk, out.bytes.size() - sent);
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(start + lineTime(sent + n) -
                                                                            std::chrono::steady_clock::now());
    if (wait.count() > 0 && !SleepUnlessStopped(wait, stop)) return false;
    if (!WriteAll(fd, out.bytes.data() + sent, n)) return false;
    sent += n;
  }
  return true;
}

short WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  const int n = ::poll(&p, 1, timeoutMs);
  return n > 0 ? p.revents : short{0};
}

}  // namespace vudero::sim
