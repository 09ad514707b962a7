#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace vudero
