// SPDX-License-Identifier: Apache-2.0
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sim/fd_io.h"
#include "sim/transport.h"

namespace vudero::sim {
namespace {

// Serves one TCP client at a time on a loopback listener. Serve polls the listener, and the client
// when one is connected, with a timeout of idlePollMs, so an idle line checks the stop flag that
// often. A new connection closes the old client and resets the session before it takes over.
// Received bytes go to the session, and its outgoing frames are sent paced until a send fails or a
// frame asks to drop the line. OpenTcp binds and listens, then reads back the port actually bound.
class TcpTransport : public Transport {
 public:
  TcpTransport(int listener, int port, int idlePollMs) : listener_(listener), port_(port), idlePollMs_(idlePollMs) {}
  ~TcpTransport() override {
    CloseClient();
    ::close(listener_);
  }

  std::string StartLine() const override { return "listening tcp 127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }

  void Serve(LineSession& session, const Pacing& pacing, const std::atomic<bool>& stop) override {
    std::uint8_t buffer[4096];
    while (!stop.load()) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {client_, POLLIN, 0}};
      // A timeout or a poll error both loop back to the stop check; with no client only the
      // listener is polled, and fds[1] is ignored.
      if (::poll(fds, client_ >= 0 ? 2 : 1, idlePollMs_) <= 0) continue;
      // An accept takes the whole pass, so the client is not read in the same pass even if it had
      // data.
      if (fds[0].revents & POLLIN) {
        const int accepted = ::accept(listener_, nullptr, nullptr);
        if (accepted >= 0) {
          CloseClient();
          // The session is reset on every accept, even when no client was open before.
          session.OnDisconnect();
          const int one = 1;
          ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          client_ = accepted;
        }
        continue;
      }
      // POLLHUP and POLLERR also lead to recv, which then returns 0 or an error and closes the
      // client.
      if (client_ < 0 || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
      // An interrupted recv is tried again on the next pass instead of counting as a disconnect.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        CloseClient();
        session.OnDisconnect();
        continue;
      }
      for (const Outgoing& out : session.OnBytes(buffer, static_cast<std::size_t>(n))) {
        // A failed send drops the rest of this batch but keeps the client. A frame marked
        // dropsLine is sent first, then the line is closed.
        if (!SendPaced(client_, out, pacing, stop) || out.dropsLine) {
          if (out.dropsLine) {
            CloseClient();
            session.OnDisconnect();
          }
          break;
        }
      }
    }
  }

 private:
  void CloseClient() {
    if (client_ >= 0) ::close(client_);
    // client_ is -1 whenever no client is open; Serve uses this to choose how many descriptors to
    // poll.
    client_ = -1;
  }

  int listener_;
  int port_;
  int idlePollMs_;
  int client_ = -1;
};

}  // namespace

std::unique_ptr<Transport> OpenTcp(int port, std::string* error, int idlePollMs) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return nullptr;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // With port 0 the kernel picks the port; getsockname reads it back, so StartLine and Port report
  // the real one.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return std::make_unique<TcpTransport>(fd, ntohs(address.sin_port), idlePollMs);
}

int TcpPortOf(const Transport& transport) {
  const auto* tcp = dynamic_cast<const TcpTransport*>(&transport);
  return tcp ? tcp->Port() : -1;
}

}  // namespace vudero::sim
