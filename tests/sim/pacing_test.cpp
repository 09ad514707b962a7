// SPDX-License-Identifier: Apache-2.0
// Line timing: a reply takes at least the time its bytes need on the line.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "link/frames.h"
#include "link_rig.h"

namespace vudero::sim {
namespace {

// Sends one register read of `words` words and waits for the whole reply.
std::chrono::milliseconds TimeOneReply(int port, std::uint16_t words) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  // The third argument is a byte count, so `words` words ask for 2 * words bytes of data, and the
  // request itself is 8 bytes.
  const auto request = BuildRegisterReadRequest(1, 0, 2u * words);
  // The clock starts before the send, so the time covers the request's trip, the reply delay and
  // every paced reply byte.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(::send(fd, request.data(), request.size(), 0), 8);
  std::size_t received = 0;
  std::uint8_t buffer[512];
  // A whole reply is the data plus five bytes: address, function, byte count and two CRC bytes. A
  // closed or failed socket ends the loop early, and the count check below then fails.
  while (received < 2u * words + 5) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received += static_cast<std::size_t>(n);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(fd);
  EXPECT_EQ(received, 2u * words + 5);
  return std::chrono::duration_cast<std::chrono::milliseconds>(took);
}

struct PacingCase {
  int baud, replyDelayMs;
  std::uint16_t words;
  int atLeastMs;
};

class LinePacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(LinePacing, ReplyTakesItsLineTime) {
  const PacingCase c = GetParam();
  SimOptions options;
  options.pacing = {c.baud, c.replyDelayMs};
  auto simulator = testing::StartSimulator(testing::Line::Tcp, options);
  ASSERT_TRUE(simulator);
  EXPECT_GE(TimeOneReply(simulator->TcpPort(), c.words).count(), c.atLeastMs);
}

// At 8N2 each byte takes 11 bits. In the first case, 6 words make 12 + 5 = 17 bytes, so 17 * 11 *
// 1000 / 300 = 623 ms. With baud 0, only the 400 ms delay is expected. In the last case, 10 words
// make 25 bytes, so 200 + 229 = 429 ms.
INSTANTIATE_TEST_SUITE_P(Lines, LinePacing,
                         ::testing::Values(PacingCase{300, 0, 6, 17 * 11 * 1000 / 300},  // 17 bytes at 300 Bd 8N2
                                           PacingCase{0, 400, 2, 400},
                                           PacingCase{1200, 200, 10, 200 + 25 * 11 * 1000 / 1200}));

}  // namespace
}  // namespace vudero::sim
