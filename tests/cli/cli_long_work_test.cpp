// SPDX-License-Identifier: Apache-2.0
// A command over a line while it works: progress on a terminal only, its
// outputs checked before it connects, and a stop by SIGINT or SIGTERM that
// ends as the window's Stop does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../reports/export_fixture.h"
#include "process.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;
using testing::BinPath;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::SimulatorProcess;

class CliLongWorkTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::ScratchDir("vudero-cli-long-"); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& leaf) const { return (dir_ / leaf).string(); }
  fs::path dir_;
};

// vudero-cli with its standard error on a pseudo-terminal, as in a shell.
ProcessResult RunCliOnTerminal(const std::vector<std::string>& args, const fs::path& cwd) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(::grantpt(master), 0);
  EXPECT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  const auto outPath = cwd / ".program-stdout";
  const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int nullIn = ::open("/dev/null", O_RDONLY);
  const pid_t pid = testing::detail::Spawn(BinPath("vudero-cli"), args, cwd, outFd, terminal, nullIn);
  ::close(terminal);
  ::close(outFd);
  ::close(nullIn);
  // Read as it comes, so that the child never waits on a full terminal.
  ProcessResult r;
  int status = 0;
  for (bool running = true; running;) {
    running = ::waitpid(pid, &status, WNOHANG) == 0;
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, running ? 50 : 0) > 0 && (p.revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      r.err.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(master);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFileBytes(outPath);
  fs::remove(outPath);
  return r;
}

// Progress redraws one line of a terminal; a file or a pipe gets none of
// it, and standard output never does.
TEST_F(CliLongWorkTest, ProgressOnlyOnATerminalAndNeverOnStandardOutput) {
  const SimulatorProcess sim({});
  const std::string progress = "%  errors 0";
  const std::string exchange = "> адрес 1, функция 0x03: чтение регистров";
  const std::string reply = "< адрес 1, функция 0x03: ответ";
  struct Case {
    const char* verbosity;  // nullptr: neither --quiet nor --verbose
    bool terminal;
    bool showsProgress;
    bool showsExchanges;
  };
  const Case cases[] = {
      {nullptr, true, true, false},   {"--quiet", true, false, false},   {"--verbose", true, true, true},
      {nullptr, false, false, false}, {"--verbose", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verbosity ? c.verbosity : "plain") + (c.terminal ? " on a terminal" : " to a file"));
    std::vector<std::string> args{"read",        "--tcp",   sim.HostPort(), "--address", "1",   "--save",
                                  Path("k.qvd"), "--trace", Path("t.txt"),  "--timing",  "fast"};
    if (c.verbosity) args.push_back(c.verbosity);
    const ProcessResult r = c.terminal ? RunCliOnTerminal(args, dir_) : RunCli(args, dir_);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find(progress) != std::string::npos, c.showsProgress) << r.err;
    EXPECT_EQ(r.err.find("\r\033[K[") != std::string::npos, c.showsProgress) << r.err;
    EXPECT_EQ(r.err.find(exchange) != std::string::npos, c.showsExchanges) << r.err;
    EXPECT_EQ(r.err.find(reply) != std::string::npos, c.showsExchanges) << r.err;
    if (!c.showsProgress && !c.showsExchanges) {
      EXPECT_EQ(r.err, "");
    }
  }
  // With --json the document alone is on standard output.
  const auto json = RunCliOnTerminal(
      {"read", "--tcp", sim.HostPort(), "--address", "1", "--json", "--trace", Path("t.txt"), "--timing", "fast"},
      dir_);
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_TRUE(json.out.starts_with("{")) << json.out.substr(0, 200);
  EXPECT_NE(json.err.find(progress), std::string::npos);
}

// A listening socket that nothing is expected to reach.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t length = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  bool Reached() const {
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    ::close(client);
    return true;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An output that cannot be written fails the command before it connects:
// no connection, no trace, nothing written.
TEST_F(CliLongWorkTest, OutputsAreCheckedBeforeConnecting) {
  const Listener device;
  fs::create_directories(dir_ / "folder.qvd");
  std::ofstream(Path("file")) << "x";
  std::ofstream(Path("heat.qvd")) << "not read";
  const std::string line = device.HostPort();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"read", "--tcp", line, "--address", "1", "--archive", "--save", Path("no/dir/k.qvd")},
       "cannot write " + Path("no/dir/k.qvd") + ": output folder " + Path("no/dir") + " does not exist"},
      {{"read", "--tcp", line, "--address", "1", "--save", Path("folder.qvd")},
       "cannot write " + Path("folder.qvd") + ": it is a folder"},
      {{"read", "--tcp", line, "--address", "1", "--json", "--save", Path("file/k.qvd")},
       "cannot write " + Path("file/k.qvd") + ": output folder " + Path("file") + " is a file, not a folder"},
      {{"read-indicator", "--tcp", line, "--address", "65", "--save=" + Path("no/i.bin")},
       "output folder " + Path("no") + " does not exist"},
      {{"print", Path("heat.qvd"), "--pdf", Path("no/form.pdf")}, "output folder " + Path("no") + " does not exist"},
      {{"report", Path("heat.qvd"), "--kind", "daily", "--from", "2026-12-01", "--out", Path("no/r.xlsx")},
       "output folder " + Path("no") + " does not exist"},
      {{"export", Path("heat.qvd"), "--csv", "daily", "--out", Path("folder.qvd")},
       "cannot write " + Path("folder.qvd") + ": it is a folder"},
      {{"export", Path("heat.qvd"), "--out", Path("no")}, "output folder " + Path("no") + " does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    if (args[1] == "--tcp") args.insert(args.end(), {"--trace", Path("t.txt"), "--timing", "fast"});
    const auto r = RunCli(args, dir_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("vudero-cli: ")) << r.err;
    EXPECT_NE(r.err.find(c.message + "\n"), std::string::npos) << r.err;
    EXPECT_FALSE(device.Reached()) << "connected before the output was checked";
    EXPECT_FALSE(fs::exists(Path("t.txt")));
  }
  EXPECT_FALSE(fs::exists(Path("no")));
  EXPECT_EQ(ReadFileBytes(Path("heat.qvd")), "not read");
}

// The bytes the program sent, in order, from the trace's " out" lines.
std::string SentBytes(const std::string& trace) {
  std::string sent;
  std::size_t at = 0;
  const std::string prefix = " out        ";  // the first line has "start" before it
  while ((at = trace.find(prefix, at)) != std::string::npos) {
    at += prefix.size();
    unsigned decimal = 0;
    if (std::sscanf(trace.c_str() + at, "%u", &decimal) == 1) sent += static_cast<char>(decimal);
  }
  return sent;
}

// Waits (bounded) until `path` holds `text`.
bool WaitForText(const std::string& path, const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    if (ReadFileBytes(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// SIGINT or SIGTERM in the middle of an archive read: the worker stops at
// its next exchange, a modem is hung up, the trace is complete, the file
// read before stays as it was, and the status says which signal it was.
TEST_F(CliLongWorkTest, ASignalStopsTheReadAsStopDoes) {
  struct Case {
    int signal;
    int status;
    bool modem;
  };
  const Case cases[] = {{SIGINT, 130, true}, {SIGTERM, 143, true}, {SIGINT, 130, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signal) + (c.modem ? " over a modem" : " over TCP"));
    const std::string pty = Path("modem");
    const std::vector<std::string> slow{"--reply-delay", "100", "--modem-guard", "0"};
    std::unique_ptr<SimulatorProcess> sim;
    std::vector<std::string> args{"read",    "--address",   "1",        "--archive", "--save",   Path("k.qvd"),
                                  "--trace", Path("t.txt"), "--timing", "fast",      "--verbose"};
    if (c.modem) {
      std::vector<std::string> simArgs = slow;
      simArgs.push_back("--modem");
      sim = std::make_unique<SimulatorProcess>(simArgs, pty);
      args.insert(args.end(), {"--serial", pty, "--phone", "123"});
    } else {
      sim = std::make_unique<SimulatorProcess>(slow);
      args.insert(args.end(), {"--tcp", sim->HostPort()});
    }
    std::ofstream(Path("k.qvd")) << "the earlier file";
    const int outFd = ::open(Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(Path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = testing::detail::Spawn(BinPath("vudero-cli"), args, dir_, outFd, errFd);
    ::close(outFd);
    ::close(errFd);
    // Some record blocks in, far from the end.
    const bool reading = WaitForText(Path("err.txt"), "чтение записей");
    ::kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(reading) << ReadFileBytes(Path("err.txt"));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string err = ReadFileBytes(Path("err.txt"));
    EXPECT_NE(err.find(c.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"), std::string::npos) << err;
    EXPECT_EQ(ReadFileBytes(Path("k.qvd")), "the earlier file");
    EXPECT_EQ(ReadFileBytes(Path("out.txt")), "");
    const std::string sent = SentBytes(ReadFileBytes(Path("t.txt")));
    if (c.modem) {
      EXPECT_TRUE(sent.starts_with("ATZH0E0&D2\rATD123\r")) << sent.substr(0, 40);
      EXPECT_TRUE(sent.ends_with("+++ATH\r")) << "the modem was not hung up";
    }
    // The read stopped early: far fewer requests than an archive takes.
    EXPECT_LT(std::count(err.begin(), err.end(), '>'), 100) << err;
    // Nothing beside the target either.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string leaf = entry.path().filename().string();
      EXPECT_TRUE(leaf == "k.qvd" || leaf == "t.txt" || leaf == "out.txt" || leaf == "err.txt" || leaf == "modem" ||
                  leaf.starts_with("t.txt"))
          << leaf;
    }
  }
}

}  // namespace
}  // namespace vudero
