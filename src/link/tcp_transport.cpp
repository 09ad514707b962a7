// SPDX-License-Identifier: Apache-2.0
#include "link/tcp_transport.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace vudero {

TcpTransport::~TcpTransport() { Close(); }

bool TcpTransport::Connect(const std::string& host, int port) {
  Close();
  connectErrno_ = 0;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  resolveError_ = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (resolveError_ != 0 || found == nullptr) {
    if (resolveError_ == EAI_SYSTEM) connectErrno_ = errno;
    if (resolveError_ == 0) resolveError_ = EAI_NONAME;
    return false;
  }
  bool connected = false;
  for (addrinfo* at = found; at != nullptr && !connected; at = at->ai_next) {
    fd_ = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
    if (fd_ < 0) {
      connectErrno_ = errno;
      continue;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connectErrno_ = ::connect(fd_, at->ai_addr, at->ai_addrlen) == 0 ? 0 : errno;
    if (connectErrno_ == EINPROGRESS || connectErrno_ == EAGAIN) connectErrno_ = AwaitConnection();
    if (connectErrno_ == 0) {
      connected = true;
    } else {
      Close();
    }
  }
  ::freeaddrinfo(found);
  return connected;
}

int TcpTransport::AwaitConnection() const {
  // A refusal comes within one round trip; a connection still not up after
  // the wait may yet come up, and is used as it is.
  if (!WaitFd(fd_, POLLOUT, connectWaitMs_)) return 0;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return 0;
  return error;
}

void TcpTransport::Close() {
  readAhead_.Clear();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool TcpTransport::Send(const std::uint8_t* bytes, std::size_t count) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::send(fd_, bytes + done, count - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Would block (or still connecting): wait for room, as long as allowed.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) &&
        WaitFd(fd_, POLLOUT, sendTimeoutMs_)) {
      continue;
    }
    return false;
  }
  return true;
}

bool TcpTransport::ReceiveByte(std::uint8_t& byte, int timeoutMs) {
  if (fd_ < 0) return false;
  if (readAhead_.Take(byte)) return true;
  // A zero time-out only looks: the socket is non-blocking.
  if (!WaitFd(fd_, POLLIN, timeoutMs)) return false;
  bool ended = false;
  if (readAhead_.Fill(fd_, &ended)) return readAhead_.Take(byte);
  // The peer closed the connection (a gateway that dropped it mid-reply):
  // the link is no longer open, and the next attempt connects anew.
  if (ended) Close();
  return false;
}

void TcpTransport::WaitReadable(int timeoutMs) {
  if (fd_ >= 0 && readAhead_.Empty()) WaitFd(fd_, POLLIN, timeoutMs);
}

void TcpTransport::Purge() {
  readAhead_.Clear();
  // A babbling peer could refill the socket for ever: a bounded amount.
  constexpr int kMostReads = 256;
  for (int i = 0; i < kMostReads && fd_ >= 0 && WaitFd(fd_, POLLIN, 0); ++i) {
    bool ended = false;
    if (!readAhead_.Fill(fd_, &ended)) {
      if (ended) Close();
      break;
    }
  }
  readAhead_.Clear();
}

void TcpTransport::PauseBeforeFrame() {
  if (sendPauseMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sendPauseMs_));
}

void TcpTransport::SendFrame(const std::uint8_t* bytes, std::size_t count) {
  if (Send(bytes, count)) return;
  PauseBeforeFrame();
  Send(bytes, count);
}

bool TcpTransport::ReceiveReplyByte(std::uint8_t& byte, int tries, int pauseMs) {
  for (int i = 0; i < tries; ++i) {
    if (ReceiveByte(byte, 0)) return true;
    WaitReadable(pauseMs);
  }
  return false;
}

}  // namespace vudero
