// SPDX-License-Identifier: Apache-2.0
#pragma once
// A TCP client over a non-blocking POSIX socket. Connect waits a short while
// for the connection, so that a refusal is told at once; one still in
// progress after that counts as connected, and if it never comes up it
// shows later as a missing reply.

#include <string>

#include "link/read_ahead.h"
#include "link/transport.h"

namespace vudero {

class TcpTransport final : public Transport {
 public:
  TcpTransport(int sendTimeoutMs, int sendPauseMs, int pollPauseMs, int connectWaitMs)
      : sendTimeoutMs_(sendTimeoutMs),
        sendPauseMs_(sendPauseMs),
        pollPauseMs_(pollPauseMs),
        connectWaitMs_(connectWaitMs) {}
  ~TcpTransport() override;

  // False when the host cannot be resolved or every address of it fails
  // (refused, unreachable…) within the connect wait.
  bool Connect(const std::string& host, int port);
  // Why the last Connect failed: a getaddrinfo code (0: the host was
  // found), else the errno of the last address tried.
  int ResolveError() const { return resolveError_; }
  int ConnectErrno() const { return connectErrno_; }

  bool IsOpen() const override { return fd_ >= 0; }
  void Close() override;
  bool Send(const std::uint8_t* bytes, std::size_t count) override;
  bool ReceiveByte(std::uint8_t& byte, int timeoutMs) override;
  void WaitReadable(int timeoutMs) override;
  // Drops what was read ahead and what the socket holds.
  void Purge() override;
  void SetRts(bool) override {}
  void SetDtr(bool) override {}

  // A short pause before each frame; the frame goes once more after another
  // when the send failed.
  void PauseBeforeFrame() override;
  void SendFrame(const std::uint8_t* bytes, std::size_t count) override;
  bool ReceiveReplyByte(std::uint8_t& byte, int tries, int pauseMs) override;
  void PollPause() override { WaitReadable(pollPauseMs_); }

 private:
  // The errno the connection in progress ends with; 0 when it came up or
  // is still coming.
  int AwaitConnection() const;
  int sendTimeoutMs_;
  int sendPauseMs_;
  int pollPauseMs_;
  int connectWaitMs_;
  int fd_ = -1;
  int resolveError_ = 0;
  int connectErrno_ = 0;
  ReadAhead readAhead_;
};

}  // namespace vudero
