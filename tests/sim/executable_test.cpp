// SPDX-License-Identifier: Apache-2.0
// The vudero-sim executable as scripts and other tests start it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "link_rig.h"

// environ is handed to posix_spawn so the simulator inherits this process's environment,
// VUDERO_BIN included.
extern char** environ;

namespace vudero::sim {
namespace {

// VUDERO_BIN names the folder of the executables; without it, they sit in
// bin/ beside the folder of the test programs.
std::string SimulatorPath() {
  if (const char* bin = std::getenv("VUDERO_BIN")) return std::string(bin) + "/vudero-sim";
  // readlink does not end the path with a zero byte, so the buffer starts zeroed and one byte is
  // kept free; on failure n is -1 and the path stays empty.
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir(self, n > 0 ? static_cast<std::size_t>(n) : 0);
  // Two cuts remove the test's file name and its folder: a test at /x/tests/t gives
  // /x/bin/vudero-sim.
  dir = dir.substr(0, dir.rfind('/'));
  return dir.substr(0, dir.rfind('/')) + "/bin/vudero-sim";
}

// A child process with its standard output on a pipe.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    std::vector<std::string> all{SimulatorPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The argv pointers point into the strings of all, which stays alive until posix_spawn has
    // returned.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output goes to the pipe's write end and standard error to /dev/null,
    // and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent closed its write end just before, so fgets sees end of file once the child exits
    // instead of blocking.
    stdout_ = ::fdopen(out[0], "r");
  }
  ~Child() {
    // A child never waited for is killed and reaped, so a failing assertion leaves no simulator
    // running.
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_) std::fclose(stdout_);
  }

  std::string FirstLine() {
    char line[256] = {};
    // Reads at most 255 bytes, up to and including the newline; an empty string means the child
    // closed its output first.
    return std::fgets(line, sizeof line, stdout_) ? std::string(line) : std::string();
  }
  // The exit status, or -1 if it did not end normally.
  int Terminate() {
    ::kill(pid_, SIGTERM);
    return Wait();
  }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    // A child killed by a signal has no exit code and reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  FILE* stdout_ = nullptr;
};

TEST(Executable, TcpStartLineServesAndEndsCleanlyOnSigterm) {
  const std::string image = testing::UniqueTempPath("exe-image.qvd");
  Child child({"--tcp", "0", "--seed", "5", "--save-image", image});
  const std::string line = child.FirstLine();
  const std::string prefix = "listening tcp 127.0.0.1:";
  // rfind with position 0 only matches at the start, so this is a prefix test.
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  ASSERT_EQ(line.back(), '\n');
  // The port is whatever lies between the prefix and the final newline; --tcp 0 leaves it to be
  // read from this line.
  const std::string port = line.substr(prefix.size(), line.size() - prefix.size() - 1);
  ASSERT_FALSE(port.empty());
  ASSERT_TRUE(std::all_of(port.begin(), port.end(), ::isdigit)) << line;
  struct stat saved {};
  // The image is already saved when the start line appears; 266240 bytes is the heat meter file
  // size checked in the device memory tests.
  EXPECT_EQ(::stat(image.c_str(), &saved), 0);
  EXPECT_EQ(saved.st_size, 266240);
  std::remove(image.c_str());

  DeviceImages images;
  const std::string trace = testing::UniqueTempPath("exe-trace");
  LinkWorker worker(TimingProfile::Fast(), trace);
  // A link worker reads current values over TCP from network address 1, to show the simulator
  // answers on the reported port.
  worker.Start(
      MakeCommandRecord(WorkerCommand::ReadCurrent, LinkTarget{TcpPeer{"127.0.0.1", std::stoi(port)}, 1}, images));
  ASSERT_TRUE(worker.WaitSuspended(std::chrono::seconds(30)));
  EXPECT_EQ(worker.GetResult(), ExchangeResult::Ok);
  // SIGTERM must end the simulator with exit status 0.
  EXPECT_EQ(child.Terminate(), 0);
  std::remove(trace.c_str());
}

TEST(Executable, PtyStartLineAndLinkRemovedOnSigterm) {
  const std::string link = testing::UniqueTempPath("exe-pty");
  Child child({"--pty", link, "--device", "indicator", "--systems", "3"});
  EXPECT_EQ(child.FirstLine(), "listening pty " + link + "\n");
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  // --pty leaves a symbolic link at the given path, and it must be gone after SIGTERM.
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(child.Terminate(), 0);
  EXPECT_NE(::lstat(link.c_str(), &info), 0);
}

TEST(Executable, FleetWritesItsListBeforeTheStartLine) {
  const std::string list = testing::UniqueTempPath("exe-fleet.list");
  // The list file is read after the start line, since the fleet writes it first.
  Child child({"--fleet", "3", "--tcp", "0", "--fleet-list", list, "--fleet-silent", "1"});
  const std::string line = child.FirstLine();
  EXPECT_EQ(line.rfind("fleet of 3 meters listening tcp 127.0.0.1 ports ", 0), 0u) << line;
  std::ifstream in(list);
  std::string header, row;
  // The first line is a header; each further row is one meter, and a silent one ends with a tab
  // and "silent".
  ASSERT_TRUE(std::getline(in, header));
  int rows = 0, silent = 0;
  while (std::getline(in, row)) {
    ++rows;
    // The size check keeps substr in range for rows shorter than the suffix.
    silent += row.size() > 7 && row.substr(row.size() - 7) == "\tsilent";
  }
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(silent, 1);
  EXPECT_EQ(child.Terminate(), 0);
  std::remove(list.c_str());
}

TEST(Executable, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {},                                                                            // no transport
      {"--tcp", "0", "--pty", "/tmp/x"},                                             // two transports
      {"--tcp", "0", "--modem"},                                                     // a modem needs a serial line
      {"--tcp", "0", "--device", "boiler"},                                          // unknown device
      {"--tcp", "0", "--systems", "9"},                                              // the indicator has eight slots
      {"--tcp", "0", "--fault", "loud"},                                             // unknown fault
      {"--tcp", "70000"},                                                            // no such port
      {"--tcp"},                                                                     // value missing
      {"--tcp", "0", "--clock-start", "2026-02-30T00:00:00"},                        // no such day
      {"--tcp", "0", "--clock-rate", "-1"},                                          // time runs forward
      {"--fleet", "3", "--tcp", "5020"},                                             // a fleet takes free ports
      {"--fleet", "3", "--tcp", "0", "--device", "indicator"},                       // a fleet chooses its kinds
      {"--fleet", "3", "--tcp", "0", "--fleet-silent", "2", "--fleet-faulty", "2"},  // more than the fleet
      {"--fleet", "65", "--pty", "/tmp/x"},                                          // the line's addresses run out
      {"--tcp", "0", "--fleet-list", "/tmp/x"},                                      // a list without a fleet
  };
  for (const auto& args : bad) {
    // These children are waited for, not terminated: each must exit on its own with status 2.
    Child child(args);
    EXPECT_EQ(child.Wait(), 2) << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace vudero::sim
