// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a frame on the line means, in words for the traffic monitor:
// address, function, register or record range, byte count, CRC and the
// exception code. Plain code; the monitor window only shows the texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/frame_observer.h"

namespace vudero {

enum class FrameCheck {
  Good,        // a frame of the protocol with a matching CRC
  BadCrc,      // a frame whose CRC does not match
  NotChecked,  // modem text, or too short to hold a CRC
};

struct FrameMeaning {
  std::string text;
  FrameCheck check = FrameCheck::NotChecked;
  bool exception = false;
};

FrameMeaning DescribeFrame(FrameDirection direction, const std::vector<std::uint8_t>& bytes);

// "01 03 00 00" — at most `limit` bytes, then " … (N байт)".
std::string HexBytes(const std::vector<std::uint8_t>& bytes, std::size_t limit = SIZE_MAX);

}  // namespace vudero
