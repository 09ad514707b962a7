// SPDX-License-Identifier: Apache-2.0
#pragma once
// A serial port over POSIX termios: raw 8N2, no flow control, modem lines
// driven by hand. Opened with O_NOCTTY so that a terminal never becomes the
// process's controlling terminal; never created; never shared (an advisory
// lock and the terminal's exclusive mode), so a port in use fails to open.

#include <string>

#include "link/read_ahead.h"
#include "link/transport.h"

namespace vudero {

enum class SerialOpenError { None, CannotOpen, CannotReadSettings, CannotApplySettings, CannotSetTimeouts };

class SerialTransport final : public Transport {
 public:
  SerialTransport(int readTimeoutMs, int pollPauseMs) : readTimeoutMs_(readTimeoutMs), pollPauseMs_(pollPauseMs) {}
  ~SerialTransport() override;

  SerialOpenError Open(const std::string& devicePath, int baudRate);
  // Why the last Open could not open the port (errno), 0 when it could.
  int OpenErrno() const { return openErrno_; }

  bool IsOpen() const override { return fd_ >= 0; }
  void Close() override;
  bool Send(const std::uint8_t* bytes, std::size_t count) override;
  bool ReceiveByte(std::uint8_t& byte, int timeoutMs) override;
  void WaitReadable(int timeoutMs) override;
  void Purge() override;
  void SetRts(bool on) override;
  void SetDtr(bool on) override;

  void SendFrame(const std::uint8_t* bytes, std::size_t count) override { Send(bytes, count); }
  bool ReceiveReplyByte(std::uint8_t& byte, int, int) override { return ReceiveByte(byte, readTimeoutMs_); }
  void PollPause() override { WaitReadable(pollPauseMs_); }

 private:
  void SetModemLine(int line, bool on);
  int readTimeoutMs_;
  int pollPauseMs_;
  int fd_ = -1;
  bool exclusive_ = false;  // TIOCEXCL set by this opening
  int openErrno_ = 0;
  ReadAhead readAhead_;
};

}  // namespace vudero
