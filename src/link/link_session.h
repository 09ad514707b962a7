// SPDX-License-Identifier: Apache-2.0
#pragma once
// Opening, using and releasing the link of one operation: a serial line
// (direct or through a dial-up modem) or a TCP connection, with every byte
// written to the trace. The transport is chosen when the link opens; the
// rest goes through it whatever the kind of line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/timing_profile.h"
#include "link/transport.h"
#include "link/worker_state.h"

namespace vudero {

class ReplyReader;
class TraceFile;

// Makes the line of a target in place of a serial port or a socket (tests
// run whole operations over a scripted line this way).
using LineFactory = std::function<std::unique_ptr<Transport>(const LinkTarget&)>;

class LinkSession {
 public:
  LinkSession(WorkerState& state, const TimingProfile& timing, TraceFile& trace);
  // The modem's answers are read with the reply reader, which reads through
  // this session; the two are wired after both exist.
  void AttachReader(ReplyReader& reader) { reader_ = &reader; }

  // 0 on success, -2 on failure (Result and Message set); TCP: ConnectTcp.
  // Releases the transport of the last opening first.
  int OpenLink();
  int ConnectTcp();
  void CloseLink();
  // Takes a line that is already open in place of OpenLink's: tests and
  // the fuzzer drive the readers through a scripted line this way.
  void AdoptTransport(std::unique_ptr<Transport> transport) { transport_ = std::move(transport); }
  // From now on OpenLink makes its line with `factory` (none: ports and
  // sockets); such a line is a direct one, never dialled.
  void SetLineFactory(LineFactory factory) { lineFactory_ = std::move(factory); }
  void SendBytes(const std::uint8_t* bytes, std::size_t count);
  // SendBytes in two steps, for a caller with something to do in between:
  // the line's pause before a frame, then the frame.
  void PauseBeforeFrame();
  void SendAfterPause(const std::uint8_t* bytes, std::size_t count);
  void SendText(const std::string& text);
  // At most one byte; a received byte is traced.
  bool ReceiveByte(std::uint8_t& byte);
  // A byte only if one is already waiting; traced.
  bool ReceivePendingByte(std::uint8_t& byte);
  // The pause after an empty poll; ends early when input arrives.
  void PollPause();
  // Waits up to ms for input to arrive.
  void WaitForInput(std::int32_t ms);
  bool IsOpen() const;

  void Pause(std::int32_t ms) const;
  LinkClock::time_point Now() const;
  // When the last byte came in (on any line of this session).
  LinkClock::time_point LastInputAt() const { return lastInputAt_; }

  // How long one empty poll of the reply reader lasts on this line.
  std::int32_t EmptyPollMs() const;
  // How long replyBytes take on the wire at the slowest rate this line may
  // run at (8N2: 11 bits a byte).
  LinkClock::duration WireTime(std::size_t replyBytes) const;
  // The silence that parts two frames on a serial line, 3.5 characters at
  // the port's rate, in whole ms; 0 on TCP, whose bytes come in segments.
  std::int32_t FrameGapMs() const;

 private:
  int OpenSerial();
  // Returns Ok when the call is up, else the code of the last failure.
  ExchangeResult DialModem();
  // When a modem's answer read ends at the latest, given its first-byte budget.
  LinkClock::time_point ModemAnswerDeadline(std::int32_t first) const;
  int FailOpen(const std::string& message);
  void Received(std::uint8_t byte);

  WorkerState& state_;
  const TimingProfile& timing_;
  TraceFile& trace_;
  ReplyReader* reader_ = nullptr;
  LineFactory lineFactory_;
  std::unique_ptr<Transport> transport_;
  LinkClock::time_point lastInputAt_{};
};

}  // namespace vudero
