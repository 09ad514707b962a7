// SPDX-License-Identifier: Apache-2.0
#include "link/serial_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace vudero {
namespace {

bool SpeedFor(int baudRate, speed_t& speed) {
  switch (baudRate) {
    case 300:
      speed = B300;
      return true;
    case 600:
      speed = B600;
      return true;
    case 1200:
      speed = B1200;
      return true;
    case 2400:
      speed = B2400;
      return true;
    case 4800:
      speed = B4800;
      return true;
    case 9600:
      speed = B9600;
      return true;
    case 19200:
      speed = B19200;
      return true;
    case 38400:
      speed = B38400;
      return true;
    case 57600:
      speed = B57600;
      return true;
    case 115200:
      speed = B115200;
      return true;
    default:
      return false;
  }
}

}  // namespace

SerialTransport::~SerialTransport() { Close(); }

SerialOpenError SerialTransport::Open(const std::string& devicePath, int baudRate) {
  Close();
  openErrno_ = 0;
  fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    openErrno_ = errno;
    return SerialOpenError::CannotOpen;
  }
  // The port is not shared: two programs on one line would take each
  // other's replies. The lock keeps out whoever locks (another copy of this
  // program, even as root); exclusive mode refuses any further open by
  // programs without administrator rights.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    openErrno_ = errno;
    Close();
    return SerialOpenError::CannotOpen;
  }
  exclusive_ = ::ioctl(fd_, TIOCEXCL) == 0;
  // Non-blocking only for the open itself (a modem line without carrier
  // would hang it); writes block, reads wait with poll(2).
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);

  termios settings{};
  if (::tcgetattr(fd_, &settings) != 0) {
    Close();
    return SerialOpenError::CannotReadSettings;
  }
  speed_t speed{};
  ::cfmakeraw(&settings);
  settings.c_cflag &= ~(PARENB | CSIZE | CRTSCTS);
  settings.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  settings.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (!SpeedFor(baudRate, speed) || ::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
      ::tcsetattr(fd_, TCSANOW, &settings) != 0) {
    Close();
    return SerialOpenError::CannotApplySettings;
  }
  // Reads return at once; the wait for a byte is a poll(2) with a time-out.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &settings) != 0) {
    Close();
    return SerialOpenError::CannotSetTimeouts;
  }
  return SerialOpenError::None;
}

void SerialTransport::Close() {
  readAhead_.Clear();
  if (fd_ < 0) return;
  // A terminal that someone else keeps open would stay exclusive after this
  // close and refuse the next opening.
  if (exclusive_) ::ioctl(fd_, TIOCNXCL);
  exclusive_ = false;
  ::close(fd_);
  fd_ = -1;
}

bool SerialTransport::Send(const std::uint8_t* bytes, std::size_t count) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SerialTransport::ReceiveByte(std::uint8_t& byte, int timeoutMs) {
  if (fd_ < 0) return false;
  if (readAhead_.Take(byte)) return true;
  if (!WaitFd(fd_, POLLIN, timeoutMs)) return false;
  return readAhead_.Fill(fd_) && readAhead_.Take(byte);
}

void SerialTransport::WaitReadable(int timeoutMs) {
  if (fd_ >= 0 && readAhead_.Empty()) WaitFd(fd_, POLLIN, timeoutMs);
}

void SerialTransport::Purge() {
  readAhead_.Clear();
  if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

void SerialTransport::SetModemLine(int line, bool on) {
  if (fd_ < 0) return;
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);  // fails harmlessly on a pseudo-terminal
}

void SerialTransport::SetRts(bool on) { SetModemLine(TIOCM_RTS, on); }
void SerialTransport::SetDtr(bool on) { SetModemLine(TIOCM_DTR, on); }

}  // namespace vudero
