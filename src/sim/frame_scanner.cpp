// SPDX-License-Identifier: Apache-2.0
#include "sim/frame_scanner.h"

#include <span>

#include "sim/wire_crc.h"
#include "sim/wire_frames.h"

namespace vudero::sim {
namespace {
// Longer than any request (a write carries at most 255 data bytes), so
// what lies further back can never start a frame that is still coming.
constexpr std::size_t kLongestFrame = kWriteRequestHead + 255 + kFrameCrcLength;
}  // namespace

void FrameScanner::Append(const std::uint8_t* bytes, std::size_t count) {
  buffer_.insert(buffer_.end(), bytes, bytes + count);
}

std::size_t FrameScanner::FrameLengthAt(std::size_t i) const {
  if (i + 1 >= buffer_.size()) return 0;
  switch (buffer_[i + 1]) {
    case kReadRegisters:
    case kReadRecords:
      return kReadRequestLength;
    case kWriteRegisters:
      return i + 6 < buffer_.size() ? kWriteRequestHead + buffer_[i + 6] + kFrameCrcLength : 0;
    default:
      return 0;
  }
}

std::optional<std::vector<std::uint8_t>> FrameScanner::Next() {
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    const std::size_t length = FrameLengthAt(i);
    if (length == 0 || i + length > buffer_.size()) continue;
    if (!IsSealed(std::span(buffer_).subspan(i, length))) continue;
    std::vector<std::uint8_t> frame(buffer_.begin() + static_cast<std::ptrdiff_t>(i),
                                    buffer_.begin() + static_cast<std::ptrdiff_t>(i + length));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(i + length));
    return frame;
  }
  if (buffer_.size() > kLongestFrame)
    buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(kLongestFrame));
  return std::nullopt;
}

}  // namespace vudero::sim
