// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "link/termination_flush.h"
#include "link/trace_file.h"

namespace vudero {
namespace {

std::string TempTracePath(const std::string& stem) {
  return "/tmp/vudero-trace-" + stem + "-" + std::to_string(::getpid()) + ".txt";
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TraceFile, LinesAsWritten) {
  const std::string path = TempTracePath("lines");
  {
    TraceFile trace(path);
    trace.Sent(0x41);
    trace.Sent(0x0D);
    trace.Received(0xFF);
    trace.Received(32);
    const std::uint8_t reply[] = {0x01, 0x03, 0x10};  // sum 0x14, inverted 0xEB
    trace.ReplySummary(3, 1127, reply, 3);
    // Flushed per line: readable while the trace is still open.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "start out        65  41  A\n"
              " out        13  0D  \n"
              " i   255  FF  \xFF\n"
              " i   32  20  \n"
              "3 1127 CSUM=EB\n");
  }
  {
    TraceFile again(path);  // a new worker truncates the file
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "start");
  }
  std::remove(path.c_str());
}

TEST(TraceFile, ChecksumOfLongBuffers) {
  // Lengths around the eight-byte steps and the lane folds, filled with the
  // largest byte (the worst case for the lanes) and with a pattern.
  for (std::size_t length : {0, 1, 7, 8, 9, 1023, 1024, 1025, 1031, 262085, 0x900000}) {
    for (bool pattern : {false, true}) {
      std::vector<std::uint8_t> bytes(length, 0xFF);
      if (pattern) {
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
      }
      unsigned sum = 0;
      for (std::uint8_t b : bytes) sum += b;
      EXPECT_EQ(TraceFile::InvertedSum(bytes.data(), length), static_cast<std::uint8_t>(~sum))
          << length << (pattern ? " pattern" : " 0xFF");
    }
  }
}

// Lines reach the disk without waiting for a summary: when the line falls
// idle, and while bytes keep coming at least every flushEvery.
TEST(TraceFile, WrittenWhenIdleAndWhileBytesKeepComing) {
  const std::string path = TempTracePath("idle");
  {
    TraceFile trace(path, TraceLimits{.flushEvery = std::chrono::hours(1)});
    trace.Received(0x41);
    EXPECT_EQ(FileText(path), "start");
    trace.Idle();
    EXPECT_EQ(FileText(path), "start i   65  41  A\n");
  }
  {
    TraceFile trace(path, TraceLimits{.flushEvery = std::chrono::milliseconds(0)});
    trace.Received(0x41);
    EXPECT_EQ(FileText(path), "start i   65  41  A\n");
  }
  std::remove(path.c_str());
}

// A trace that outgrows its size moves to "<name>.1" and a new one goes on:
// the newest lines are always kept, and never more than two files.
TEST(TraceFile, KeptToTwoFilesOfASetSizeWithTheNewestLines) {
  const std::string path = TempTracePath("cap");
  const std::string older = path + ".1";
  constexpr std::size_t kLimit = 4096;
  {
    TraceFile trace(path, TraceLimits{.fileBytes = kLimit});
    for (int i = 0; i < 20000; ++i) {
      trace.Received(static_cast<std::uint8_t>(i));
      if (i % 100 == 99) trace.ReplySummary(static_cast<std::size_t>(i), 65536, 0);
    }
  }
  struct stat current {
  }, previous{};
  ASSERT_EQ(::stat(path.c_str(), &current), 0);
  ASSERT_EQ(::stat(older.c_str(), &previous), 0);
  // A file is cut at the first write past the limit: a summary's worth of lines.
  EXPECT_LT(current.st_size, static_cast<off_t>(kLimit + 2048));
  EXPECT_LT(previous.st_size, static_cast<off_t>(kLimit + 2048));
  EXPECT_GE(previous.st_size, static_cast<off_t>(kLimit));
  const std::string newest = FileText(older) + FileText(path);
  EXPECT_NE(newest.find("\n19999 65536 CSUM=FF\n"), std::string::npos);
  EXPECT_EQ(newest.find("start"), std::string::npos);
  std::remove(path.c_str());
  std::remove(older.c_str());
}

// A trace sent to a device is written as it goes and never moved aside:
// moving /dev/null would take it from every program on the machine. A link
// to it stands for the device here, so the test never touches /dev/null.
TEST(TraceFile, ADeviceIsNeverMovedAside) {
  const std::string path = TempTracePath("device");
  std::remove(path.c_str());
  ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
  {
    TraceFile trace(path, TraceLimits{.fileBytes = 1024});
    for (int i = 0; i < 5000; ++i) trace.Received(static_cast<std::uint8_t>(i));
  }
  struct stat link {};
  ASSERT_EQ(::lstat(path.c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the trace's name no longer leads to the device";
  EXPECT_NE(::lstat((path + ".1").c_str(), &link), 0);
  std::remove(path.c_str());
}

TEST(TraceFile, ACreationFailureIsReported) {
  TraceFile trace("/nonexistent-vudero-dir/test.txt");
  EXPECT_EQ(trace.OpenError(), "No such file or directory");
  trace.Received(1);  // and the link goes on without one
  EXPECT_EQ(TraceFile(TempTracePath("fine")).OpenError(), "");
  std::remove(TempTracePath("fine").c_str());
  // No path is no trace, not a failure.
  TraceFile none("");
  none.Received(1);
  EXPECT_EQ(none.OpenError(), "");
}

// SIGTERM and SIGINT end the process as before, with what the trace held
// on disk. In a child, so that the signal ends only it.
TEST(TraceFile, TerminationSignalsWriteTheTraceFirst) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string path = TempTracePath("signal");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FlushTracesOnTermination();
      TraceFile trace(path, TraceLimits{.flushEvery = std::chrono::hours(1)});
      trace.Received(0x41);
      trace.Received(0x42);
      ::kill(::getpid(), signal);
      for (;;) ::pause();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(FileText(path), "start i   65  41  A\n i   66  42  B\n");
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace vudero
