// SPDX-License-Identifier: Apache-2.0
#pragma once
// Running the project's executables from tests: a program (the CLI) to
// completion, the simulator in the background on a free TCP port.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vudero::testing {

// VUDERO_BIN when set; otherwise <build>/bin beside <build>/tests, where
// the test executables live.
inline std::string BinPath(const std::string& name) {
  const char* bin = std::getenv("VUDERO_BIN");
  if (bin != nullptr && *bin != '\0') return std::string(bin) + "/" + name;
  const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
  return (build / "bin" / name).string();
}

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

namespace detail {

// `inFd` below 0: the child keeps the test's standard input.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
                   int outFd, int errFd, int inFd = -1) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    if (inFd >= 0) ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace detail

// Runs `program` (a path) in `cwd` with `input` as its standard input and
// waits for it.
inline ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& cwd, const std::string& input = {}) {
  const auto inPath = cwd / ".program-stdin";
  const auto outPath = cwd / ".program-stdout";
  const auto errPath = cwd / ".program-stderr";
  std::ofstream(inPath, std::ios::binary) << input;
  const int inFd = ::open(inPath.c_str(), O_RDONLY);
  const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = detail::Spawn(program, args, cwd, outFd, errFd, inFd);
  ::close(inFd);
  ::close(outFd);
  ::close(errFd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProcessResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = detail::Slurp(outPath);
  r.err = detail::Slurp(errPath);
  std::filesystem::remove(inPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return r;
}

// Runs vudero-cli in `cwd` and waits for it.
inline ProcessResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                            const std::string& input = {}) {
  return RunProgram(BinPath("vudero-cli"), args, cwd, input);
}

// A loopback TCP port that nothing listens on (just freed).
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// vudero-sim on a free TCP port (or on a pseudo-terminal) for the life of
// the object.
class SimulatorProcess {
 public:
  explicit SimulatorProcess(std::vector<std::string> args) {
    args.insert(args.begin(), {"--tcp", "0"});
    // "listening tcp 127.0.0.1:PORT"
    const std::string line = Start(args);
    const auto colon = line.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("simulator did not start: " + line);
    port_ = std::stoi(line.substr(colon + 1));
  }
  // On a pseudo-terminal whose slave side `ptyLink` links to.
  SimulatorProcess(std::vector<std::string> args, const std::string& ptyLink) {
    args.insert(args.begin(), {"--pty", ptyLink});
    const std::string line = Start(args);
    if (line != "listening pty " + ptyLink) throw std::runtime_error("simulator did not start: " + line);
  }
  ~SimulatorProcess() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  int Port() const { return port_; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;

  // Spawns the simulator and returns its first line, which it writes once listening.
  std::string Start(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = detail::Spawn(BinPath("vudero-sim"), args, std::filesystem::current_path(), fds[1], 2);
    ::close(fds[1]);
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    return line;
  }
};

}  // namespace vudero::testing
