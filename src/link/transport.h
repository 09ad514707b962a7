// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the link needs of a serial port or a TCP socket. Failures of the
// modem-line and purge calls are ignored: a pseudo-terminal has no modem
// lines, and the protocol notices a lost byte as a missing reply anyway.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vudero {

using LinkClock = std::chrono::steady_clock;

class Transport {
 public:
  virtual ~Transport() = default;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Returns false when the bytes could not all be handed to the line.
  virtual bool Send(const std::uint8_t* bytes, std::size_t count) = 0;
  // At most one byte, waiting up to timeoutMs for it (0: no wait).
  virtual bool ReceiveByte(std::uint8_t& byte, int timeoutMs) = 0;
  // Returns as soon as input is pending or after timeoutMs.
  virtual void WaitReadable(int timeoutMs) = 0;
  virtual void Purge() = 0;
  virtual void SetRts(bool on) = 0;
  virtual void SetDtr(bool on) = 0;

  // The link's use of the line, each paced as this kind of line needs it.
  // The line's deliberate pause before every frame (none by default).
  virtual void PauseBeforeFrame() {}
  // One frame out, after that pause; a failure shows later as a missing reply.
  virtual void SendFrame(const std::uint8_t* bytes, std::size_t count) = 0;
  // One byte of a reply. A serial line waits its read time-out; a socket
  // looks `tries` times and waits up to pauseMs for input after each miss.
  virtual bool ReceiveReplyByte(std::uint8_t& byte, int tries, int pauseMs) = 0;
  // The wait after an empty poll; ends early when input arrives.
  virtual void PollPause() = 0;

  // The time the link's deadlines and quiet waits are measured in, and a
  // pause on it. A scripted line keeps a time of its own, so that tests of
  // waits lasting seconds run at once and always alike.
  virtual LinkClock::time_point Now() const { return LinkClock::now(); }
  virtual void Sleep(int ms);
};

// Shared by both transports: poll(2) on one descriptor, retried on EINTR
// for the time that is left.
bool WaitFd(int fd, short events, int timeoutMs);

}  // namespace vudero
