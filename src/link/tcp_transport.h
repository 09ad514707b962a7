#pragma once
// A TCP client over a non-blocking POSIX socket. Connect does not wait for
// the connection: "in progress" counts as connected, and a connection that
// never comes up shows later as a missing reply.

#include <string>

#include "link/read_ahead.h"
#include "link/transport.h"

namespace vudero {

class TcpTransport final : public Transport {
 public:
  TcpTransport(int sendTimeoutMs, int sendPauseMs, int pollPauseMs)
      : sendTimeoutMs_(sendTimeoutMs), sendPauseMs_(sendPauseMs), pollPauseMs_(pollPauseMs) {}
  ~TcpTransport() override;

  // False when the host cannot be resolved or the connect fails at once.
  bool Connect(const std::string& host, int port);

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
  int sendTimeoutMs_;
  int sendPauseMs_;
  int pollPauseMs_;
  int fd_ = -1;
  ReadAhead readAhead_;
};

}  // namespace vudero
