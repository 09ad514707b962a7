// SPDX-License-Identifier: Apache-2.0
// The window program ends on SIGTERM as before, but leaves the two
// termination signals to the thread that puts the trace on disk first.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../cli/process.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;

// The signals the process's main thread blocks ("SigBlk" of /proc/PID/status).
unsigned long long BlockedSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

std::size_t ThreadCount(pid_t pid) {
  std::error_code error;
  fs::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
  if (error) return 0;
  return static_cast<std::size_t>(std::distance(tasks, fs::directory_iterator()));
}

TEST(WindowProgram, TerminationSignalsGoToTheTraceFlushFirst) {
  const fs::path dir = fs::temp_directory_path() / ("vudero-window-signal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int devNull = ::open("/dev/null", O_WRONLY);
  const pid_t pid = detail::Spawn(BinPath("vudero"), {}, dir, devNull, devNull);
  ::close(devNull);
  // Besides the main thread and the one that waits for the signals, a third
  // appears once the window's data module has started its worker: by then
  // Qt's threads are running too.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ThreadCount(pid) < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_GE(ThreadCount(pid), 3);
  const unsigned long long blocked = BlockedSignals(pid);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  fs::remove_all(dir);

  const auto bit = [](int signal) { return 1ULL << (signal - 1); };
  EXPECT_EQ(blocked & (bit(SIGINT) | bit(SIGTERM)), bit(SIGINT) | bit(SIGTERM));
  // Ended by the signal itself, as a program without the flush would be.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace vudero::testing
