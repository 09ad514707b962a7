// SPDX-License-Identifier: Apache-2.0
#include "sim/wire_frames.h"

#include <algorithm>

#include "sim/wire_crc.h"

namespace vudero::sim {
namespace {

// Builds the three reply frames into vectors sized up front. The last two bytes stay zero until
// SealFrame writes the CRC there.
constexpr std::size_t kEchoedLength = 6;  // address, function, word, word count
constexpr std::size_t kReplyHead = 3;     // address, function, byte count

}  // namespace

std::vector<std::uint8_t> ReadReplyFrame(std::uint8_t address, std::uint8_t function,
                                         std::span<const std::uint8_t> wireData, std::size_t decodedLength) {
  std::vector<std::uint8_t> frame(kReplyHead + wireData.size() + kFrameCrcLength);
  frame[0] = address;
  frame[1] = function;
  // Only the low byte fits, so a decoded length of 300 goes out as 44.
  frame[2] = static_cast<std::uint8_t>(decodedLength & 0xFF);
  std::copy(wireData.begin(), wireData.end(), frame.begin() + kReplyHead);
  SealFrame(frame);
  return frame;
}

std::vector<std::uint8_t> WriteReplyFrame(std::span<const std::uint8_t> request) {
  std::vector<std::uint8_t> frame(kEchoedLength + kFrameCrcLength);
  // A request shorter than six bytes leaves the rest of the echo zero.
  std::copy_n(request.begin(), std::min(request.size(), kEchoedLength), frame.begin());
  SealFrame(frame);
  return frame;
}

std::vector<std::uint8_t> ExceptionReplyFrame(std::uint8_t address, std::uint8_t function, std::uint8_t code) {
  // The two zeros are where SealFrame puts the CRC.
  std::vector<std::uint8_t> frame{address, static_cast<std::uint8_t>(function | kExceptionBit), code, 0, 0};
  SealFrame(frame);
  return frame;
}

}  // namespace vudero::sim
