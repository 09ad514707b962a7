#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "link/trace_file.h"

namespace vudero {
namespace {

TEST(TraceFile, LinesAsWritten) {
  const std::string path = "/tmp/vudero-trace-" + std::to_string(::getpid()) + ".txt";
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

}  // namespace
}  // namespace vudero
