// SPDX-License-Identifier: Apache-2.0
#include "device_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace vudero::testing {

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Opens the master side, records the slave's path for the client to open, and opens the slave here
// as well. Raw mode turns off echo and line editing, so frames and AT lines pass through byte for
// byte. The serving thread starts only after every descriptor is set.
std::unique_ptr<DevicePeer> DevicePeer::OnPseudoTerminal(PeerScript script) {
  std::unique_ptr<DevicePeer> peer(new DevicePeer(std::move(script)));
  peer->masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (peer->masterFd_ < 0 || ::grantpt(peer->masterFd_) != 0 || ::unlockpt(peer->masterFd_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  peer->portPath_ = ::ptsname(peer->masterFd_);
  peer->slaveKeeper_ = ::open(peer->portPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  ::tcgetattr(peer->slaveKeeper_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(peer->slaveKeeper_, TCSANOW, &raw);
  // Capturing the raw pointer is sound because the destructor joins this thread before the object
  // goes away.
  peer->thread_ = std::thread([p = peer.get()] { p->Serve(); });
  return peer;
}

// The zeroed address leaves the port at 0, so the kernel picks a free one; getsockname then reads
// back the chosen port for TcpPort().
std::unique_ptr<DevicePeer> DevicePeer::OnLoopbackTcp(PeerScript script) {
  std::unique_ptr<DevicePeer> peer(new DevicePeer(std::move(script)));
  peer->listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(peer->listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(peer->listenFd_, 4) != 0) {
    throw std::runtime_error("no loopback listener");
  }
  socklen_t length = sizeof address;
  ::getsockname(peer->listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  peer->tcpPort_ = ntohs(address.sin_port);
  peer->thread_ = std::thread([p = peer.get()] { p->Serve(); });
  return peer;
}

DevicePeer::~DevicePeer() {
  // Serve polls with a 5 ms timeout, so it sees stop_ soon when idle. Descriptors are closed only
  // after the join, so the thread never touches a closed one.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : {listenFd_, masterFd_, slaveKeeper_, clientFd_}) {
    if (fd >= 0) ::close(fd);
  }
}

void DevicePeer::Serve() {
  while (!stop_) {
    // Two slots are enough: each factory sets only one of masterFd_ or listenFd_, and clientFd_
    // exists only after an accept on listenFd_.
    pollfd fds[2]{};
    nfds_t count = 0;
    if (masterFd_ >= 0) fds[count++] = {masterFd_, POLLIN, 0};
    if (listenFd_ >= 0) fds[count++] = {listenFd_, POLLIN, 0};
    if (clientFd_ >= 0) fds[count++] = {clientFd_, POLLIN, 0};
    // A timeout or an error just loops back to the stop_ check.
    if (::poll(fds, count, 5) <= 0) continue;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == listenFd_) {
        const int accepted = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) continue;
        // A new connection replaces the old one and drops any bytes of a half-received message.
        if (clientFd_ >= 0) ::close(clientFd_);
        clientFd_ = accepted;
        pending_.clear();
        ++connections_;
      } else {
        Consume(fds[i].fd);
      }
    }
  }
}

void DevicePeer::Consume(int fd) {
  std::uint8_t chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  // End of stream or a read error closes a TCP client; on the pseudo-terminal master nothing
  // changes.
  if (n <= 0) {
    if (fd == clientFd_) {
      ::close(clientFd_);
      clientFd_ = -1;
    }
    return;
  }
  pending_.insert(pending_.end(), chunk, chunk + n);
  for (;;) {
    std::size_t size = 0;
    bool text = false;
    // "+++" is three bytes. An AT line runs through its first CR. Any other message is a frame: 8
    // bytes unless its second byte is 0x10, then 9 plus the count at offset 6, e.g. a count of 4
    // gives 13. An incomplete message waits for the next read, and the loop splits several
    // messages out of one read.
    if (pending_.size() >= 3 && pending_[0] == '+' && pending_[1] == '+' && pending_[2] == '+') {
      size = 3;
      text = true;
    } else if (pending_.size() >= 2 && pending_[0] == 'A' && pending_[1] == 'T') {
      for (std::size_t i = 2; i < pending_.size() && size == 0; ++i) {
        if (pending_[i] == '\r') size = i + 1;
      }
      text = true;
    } else if (pending_.size() >= 2) {
      if (pending_[1] != 0x10) {
        size = 8;
      } else if (pending_.size() >= 7) {
        size = 9 + pending_[6];
      }
    }
    if (size == 0 || pending_.size() < size) return;
    const Bytes message(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
    {
      // Each message is recorded before it is answered, so a client holding the reply can already
      // find it through Frames, Texts or Messages.
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
      isText_.push_back(text);
    }
    if (text) {
      if (script_.onText) {
        const Bytes answer = script_.onText(std::string(message.begin(), message.end()));
        if (script_.textDripMs <= 0) {
          Reply(fd, answer);
        } else {
          // The answer goes out one byte per write, and it stops early once the destructor sets
          // stop_.
          for (std::size_t i = 0; i < answer.size() && !stop_; ++i) {
            Reply(fd, Bytes{answer[i]});
            std::this_thread::sleep_for(std::chrono::milliseconds(script_.textDripMs));
          }
        }
      }
    } else if (script_.onFrame) {
      Reply(fd, script_.onFrame(message));
      // The trailer is sent as a separate, delayed write, so the client sees it as late extra
      // bytes after the answer.
      if (!script_.trailer.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(script_.trailerDelayMs));
        Reply(fd, script_.trailer);
      }
    }
  }
}

void DevicePeer::Reply(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Writes are repeated until all bytes are sent. The call retries on EINTR or EAGAIN and gives
    // up quietly on any other failure or on a zero write.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::vector<Bytes> DevicePeer::Frames() const {
  std::lock_guard lock(mutex_);
  std::vector<Bytes> frames;
  for (std::size_t i = 0; i < messages_.size(); ++i) {
    if (!isText_[i]) frames.push_back(messages_[i]);
  }
  return frames;
}

std::vector<std::string> DevicePeer::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < messages_.size(); ++i) {
    if (isText_[i]) texts.emplace_back(messages_[i].begin(), messages_[i].end());
  }
  return texts;
}

bool DevicePeer::WaitForMessages(std::size_t count) const {
  // The count is checked about every millisecond for up to 5000 rounds, roughly five seconds, and
  // the call returns false if it is not reached.
  for (int waited = 0; waited < 5000; ++waited) {
    {
      std::lock_guard lock(mutex_);
      if (messages_.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

std::vector<Bytes> DevicePeer::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

}  // namespace vudero::testing
