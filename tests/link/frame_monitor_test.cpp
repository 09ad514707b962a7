// SPDX-License-Identifier: Apache-2.0
// The frames the traffic monitor receives: grouped from the trace, queued
// without bound on the worker's side, and described in words.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/frame_decoder.h"
#include "link/frames.h"
#include "link/trace_file.h"

namespace vudero {
namespace {

std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> body) {
  body.resize(body.size() + 2);
  AppendCrc(body.data(), body.size() - 2);
  return body;
}

TEST(FrameDecoder, DescribesEachKindOfFrame) {
  const auto request = BuildRegisterReadRequest(1, 0, 1122);
  const auto records = BuildRecordReadRequest(7, 65536 * 2 + 256 * 3 + 4, 20);
  const std::uint8_t data[] = {0xAA, 0xBB, 0xCC};
  auto badReply = WithCrc({1, 0x03, 4, 0, 1, 2, 3});
  badReply.back() ^= 0xFF;
  const struct {
    FrameDirection direction;
    std::vector<std::uint8_t> bytes;
    std::string text;
    FrameCheck check;
  } cases[] = {
      {FrameDirection::Sent,
       {request.begin(), request.end()},
       "адрес 1, функция 0x03: чтение регистров с 0x0000, 561 слов, CRC верна",
       FrameCheck::Good},
      {FrameDirection::Sent,
       {records.begin(), records.end()},
       "адрес 7, функция 0x41: чтение записей с 131844, 20 записей, CRC верна",
       FrameCheck::Good},
      {FrameDirection::Sent, BuildWriteFrame(2, 0x20, data, 3),
       "адрес 2, функция 0x10: запись регистров с 0x0010, 2 слов, 3 байт данных, CRC верна", FrameCheck::Good},
      {FrameDirection::Received, WithCrc({1, 0x03, 4, 0, 1, 2, 3}),
       "адрес 1, функция 0x03: ответ, счётчик байт 4, данных 4 байт, CRC верна", FrameCheck::Good},
      {FrameDirection::Received, badReply, "адрес 1, функция 0x03: ответ, счётчик байт 4, данных 4 байт, CRC НЕВЕРНА",
       FrameCheck::BadCrc},
      {FrameDirection::Received, WithCrc({5, 0x83, 2}), "адрес 5, функция 0x83: исключение, код 2, CRC верна",
       FrameCheck::Good},
      {FrameDirection::Received, WithCrc({2, 0x10, 0, 0x10, 0, 2}),
       "адрес 2, функция 0x10: ответ на запись с 0x0010, 2 слов, CRC верна", FrameCheck::Good},
      {FrameDirection::Sent, {'A', 'T', 'E', '0', 'Q', '1', '\r'}, "текст \"ATE0Q1\\r\"", FrameCheck::NotChecked},
      {FrameDirection::Received, {0x01, 0x83}, "обрывок, 2 байт", FrameCheck::NotChecked},
  };
  for (const auto& c : cases) {
    const FrameMeaning m = DescribeFrame(c.direction, c.bytes);
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.check, c.check) << c.text;
  }
  EXPECT_TRUE(DescribeFrame(FrameDirection::Received, WithCrc({5, 0x83, 2})).exception);
}

TEST(FrameDecoder, HexIsCutAfterTheLimit) {
  EXPECT_EQ(HexBytes({0x01, 0xAB, 0x00}), "01 AB 00");
  EXPECT_EQ(HexBytes({0x01, 0xAB, 0x00}, 2), "01 AB … (3 байт)");
  EXPECT_EQ(HexBytes({}), "");
}

TEST(FrameMonitor, TraceHandsOverSentFramesAndWholeReplies) {
  char path[] = "/tmp/vudero-frames-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  FrameQueue queue;
  {
    TraceFile trace(path);
    trace.SentFrame(reinterpret_cast<const std::uint8_t*>("AT\r"), 3);  // no observer yet: nothing queued
    trace.AttachObserver(&queue);
    const auto request = BuildRegisterReadRequest(1, 0, 4);
    trace.SentFrame(request.data(), request.size());
    // A reply read in pieces, with summary lines between, is one frame.
    for (std::uint8_t b : {1, 3, 4}) trace.Received(b);
    trace.ReplySummary(3, 3, 0);
    for (std::uint8_t b : {9, 9, 9, 9, 0x11, 0x22}) trace.Received(b);
    trace.SentFrame(request.data(), request.size());  // the next request ends the reply
    trace.Received(0x01);
    trace.EndOperation();
  }
  std::remove(path);
  std::size_t dropped = 99;
  const auto frames = queue.Take(&dropped);
  EXPECT_EQ(dropped, 0u);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].direction, FrameDirection::Sent);
  EXPECT_EQ(frames[0].bytes.size(), kRequestSize);
  EXPECT_EQ(frames[1].direction, FrameDirection::Received);
  EXPECT_EQ(frames[1].bytes, (std::vector<std::uint8_t>{1, 3, 4, 9, 9, 9, 9, 0x11, 0x22}));
  EXPECT_EQ(frames[2].direction, FrameDirection::Sent);
  EXPECT_EQ(frames[3].bytes, (std::vector<std::uint8_t>{0x01}));
  EXPECT_LE(frames[0].at, frames[1].at);
  EXPECT_TRUE(queue.Take().empty());
}

TEST(FrameMonitor, FullQueueDropsTheOldestAndCountsThem) {
  FrameQueue queue(3);
  for (std::uint8_t i = 0; i < 5; ++i) queue.OnFrame({{}, FrameDirection::Sent, {i}});
  std::size_t dropped = 0;
  const auto frames = queue.Take(&dropped);
  EXPECT_EQ(dropped, 2u);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames.front().bytes, std::vector<std::uint8_t>{2});
  EXPECT_EQ(frames.back().bytes, std::vector<std::uint8_t>{4});
  queue.Take(&dropped);
  EXPECT_EQ(dropped, 0u);
}

}  // namespace
}  // namespace vudero
