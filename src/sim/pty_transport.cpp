// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sim/fd_io.h"
#include "sim/transport.h"

namespace vudero::sim {
namespace {

constexpr int kPollMs = 20;

// The master reports a hang-up while no one has the slave open; the program
// opens and closes the port for every operation, so each close is a dropped
// line (with "&D2", DTR low also ends a modem call).
class PtyTransport : public Transport {
 public:
  PtyTransport(int master, std::string linkPath) : master_(master), linkPath_(std::move(linkPath)) {}
  ~PtyTransport() override {
    ::unlink(linkPath_.c_str());
    ::close(master_);
  }

  std::string StartLine() const override { return "listening pty " + linkPath_; }

  void Serve(LineSession& session, const Pacing& pacing, const std::atomic<bool>& stop) override {
    std::uint8_t buffer[4096];
    bool peerPresent = false;
    while (!stop.load()) {
      const short events = WaitReadable(master_, kPollMs);
      if (events & POLLIN) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          peerPresent = true;
          for (const Outgoing& out : session.OnBytes(buffer, static_cast<std::size_t>(n)))
            if (!SendPaced(master_, out, pacing, stop)) break;
          continue;
        }
      }
      if (events & (POLLHUP | POLLERR)) {
        if (peerPresent) session.OnDisconnect();
        peerPresent = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      }
    }
  }

 private:
  int master_;
  std::string linkPath_;
};

}  // namespace

std::unique_ptr<Transport> OpenPty(const std::string& linkPath, std::string* error) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    *error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    if (master >= 0) ::close(master);
    return nullptr;
  }
  termios raw{};
  ::tcgetattr(master, &raw);
  ::cfmakeraw(&raw);
  raw.c_cflag |= CSTOPB;  // 8N2, as the device's line
  ::tcsetattr(master, TCSANOW, &raw);
  const char* slave = ::ptsname(master);
  // Replace a stale link from an earlier run, but never a real file.
  struct stat existing {};
  if (::lstat(linkPath.c_str(), &existing) == 0) {
    if (!S_ISLNK(existing.st_mode)) {
      *error = linkPath + " exists and is not a symbolic link";
      ::close(master);
      return nullptr;
    }
    ::unlink(linkPath.c_str());
  }
  if (!slave || ::symlink(slave, linkPath.c_str()) != 0) {
    *error = "cannot link " + linkPath + ": " + std::strerror(errno);
    ::close(master);
    return nullptr;
  }
  return std::make_unique<PtyTransport>(master, linkPath);
}

}  // namespace vudero::sim
