// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/crc16.h"
#include "link/frames.h"

namespace vudero {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

template <typename Frame>
std::vector<std::uint8_t> AsVector(const Frame& frame) {
  return std::vector<std::uint8_t>(frame.begin(), frame.end());
}

TEST(Crc16, CheckValuesAndKnownFrames) {
  const char* text = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)), 0x4B37);
  // A classic Modbus request: read 10 registers from 0 of device 1 ends C5 CD.
  const auto modbus = Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A});
  EXPECT_EQ(Crc16(modbus.data(), modbus.size()), 0xCDC5);
  EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
  std::uint16_t running = 0xFFFF;
  for (char c : std::string(text)) running = Crc16Update(running, static_cast<std::uint8_t>(c));
  EXPECT_EQ(running, 0x4B37);
}

TEST(Frames, ReadRequests) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> frame;
    std::vector<std::uint8_t> head;
  };
  const Case cases[] = {
      {"heat meter block", AsVector(BuildRegisterReadRequest(1, 0, 1122)), Bytes({0x01, 0x03, 0x00, 0x00, 0x02, 0x31})},
      {"last indicator block", AsVector(BuildRegisterReadRequest(70, 32400, 368)),
       Bytes({70, 0x03, 0x3F, 0x48, 0x00, 0xB8})},
      {"record 0x123456 goes middle, low, high", AsVector(BuildRecordReadRequest(5, 0x123456, 20)),
       Bytes({5, 0x41, 0x34, 0x56, 0x12, 20})},
      {"record 65536", AsVector(BuildRecordReadRequest(1, 65536, 10)), Bytes({1, 0x41, 0x00, 0x00, 0x01, 10})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.frame.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(c.frame.begin(), c.frame.begin() + 6), c.head);
    EXPECT_TRUE(HasValidCrc(c.frame.data(), c.frame.size()));
  }
  // The heat meter request bytes in full, CRC low byte first.
  EXPECT_EQ(AsVector(BuildRegisterReadRequest(1, 0, 1122)), Bytes({0x01, 0x03, 0x00, 0x00, 0x02, 0x31, 0x85, 0x7E}));
}

TEST(Frames, WriteFrames) {
  const auto one = Bytes({0xAB});
  const auto oneByte = BuildWriteFrame(7, 630, one.data(), one.size());
  EXPECT_EQ(oneByte, ([] {
              auto f = Bytes({7, 0x10, 0x01, 0x3B, 0x00, 0x01, 0x01, 0xAB, 0, 0});
              AppendCrc(f.data(), 8);
              return f;
            })());

  const auto three = Bytes({1, 2, 3});
  const auto odd = BuildWriteFrame(1, 10, three.data(), three.size());
  ASSERT_EQ(odd.size(), 12u);
  EXPECT_EQ(std::vector<std::uint8_t>(odd.begin(), odd.begin() + 10),
            Bytes({1, 0x10, 0x00, 0x05, 0x00, 0x02, 0x03, 1, 2, 3}));
  EXPECT_TRUE(HasValidCrc(odd.data(), odd.size()));
}

TEST(Frames, ImageWriteFrameFollowsTheReversedImage) {
  // An image of 10 bytes: image byte k is device byte 9 - k and holds 100 + k.
  std::vector<std::uint8_t> image(10);
  for (std::size_t k = 0; k < image.size(); ++k) image[k] = static_cast<std::uint8_t>(100 + k);
  struct Case {
    const char* name;
    std::size_t off, length;
    std::vector<std::uint8_t> head;  // bytes 0..6 and the data
  };
  const Case cases[] = {
      // Image bytes 2..3 are device bytes 6..7: even, unchanged.
      {"even device address", 2, 2, Bytes({3, 0x10, 0x00, 0x03, 0x00, 0x01, 2, 103, 102})},
      // Image byte 0 is device byte 9: odd, so device byte 8 (image byte 1) joins.
      {"odd address grows downwards", 0, 1, Bytes({3, 0x10, 0x00, 0x04, 0x00, 0x01, 2, 101, 100})},
      // Image bytes 1..3 are device bytes 6..8: even start, odd length.
      {"odd length", 1, 3, Bytes({3, 0x10, 0x00, 0x03, 0x00, 0x02, 3, 103, 102, 101})},
      // The whole image from device byte 0.
      {"whole image", 0, 10,
       Bytes({3, 0x10, 0x00, 0x00, 0x00, 0x05, 10, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto frame = BuildImageWriteFrame(3, image.data(), image.size(), c.off, c.length);
    ASSERT_EQ(frame.size(), c.head.size() + 2);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.end() - 2), c.head);
    EXPECT_TRUE(HasValidCrc(frame.data(), frame.size()));
  }
  // Spans that leave the image or are empty give no frame.
  EXPECT_TRUE(BuildImageWriteFrame(3, image.data(), image.size(), 9, 2).empty());
  EXPECT_TRUE(BuildImageWriteFrame(3, image.data(), image.size(), 10, 1).empty());
  EXPECT_TRUE(BuildImageWriteFrame(3, image.data(), image.size(), 4, 0).empty());
}

TEST(Frames, DeviceReplies) {
  const auto data = Bytes({0x11, 0x22, 0x33, 0x44});
  const auto reply = BuildReadReply(9, kFunctionRegisterRead, data.data(), data.size());
  EXPECT_EQ(std::vector<std::uint8_t>(reply.begin(), reply.end() - 2), Bytes({9, 0x03, 4, 0x11, 0x22, 0x33, 0x44}));
  EXPECT_TRUE(HasValidCrc(reply.data(), reply.size()));

  // The count byte carries the decoded length's low 8 bits (1122 -> 0x62).
  const auto packed = BuildReadReply(9, kFunctionRecordRead, data.data(), data.size(), 1122);
  EXPECT_EQ(packed[2], 0x62);
  EXPECT_TRUE(HasValidCrc(packed.data(), packed.size()));

  const auto write = BuildWriteReply(9, 315, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(write.begin(), write.begin() + 6), Bytes({9, 0x10, 0x01, 0x3B, 0x00, 0x02}));
  EXPECT_TRUE(HasValidCrc(write.data(), write.size()));
  auto broken = write;
  broken[7] ^= 1;
  EXPECT_FALSE(HasValidCrc(broken.data(), broken.size()));
}

}  // namespace
}  // namespace vudero
