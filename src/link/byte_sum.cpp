// SPDX-License-Identifier: Apache-2.0
#include "link/byte_sum.h"

#include <algorithm>
#include <cstring>

namespace vudero {

std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t count) {
  // Eight bytes at a time in 16-bit lanes, folded before a lane can
  // overflow (128 steps add at most 65280).
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFULL;
  constexpr std::size_t kStepsPerFold = 128;
  std::uint64_t total = 0;
  std::size_t i = 0;
  while (count - i >= 8) {
    const std::size_t end = i + 8 * std::min((count - i) / 8, kStepsPerFold);
    std::uint64_t lanes = 0;
    for (; i < end; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, sizeof word);
      lanes += (word & kLanes) + ((word >> 8) & kLanes);
    }
    for (int shift = 0; shift < 64; shift += 16) total += (lanes >> shift) & 0xFFFFU;
  }
  for (; i < count; ++i) total += bytes[i];
  return static_cast<std::uint8_t>(total);
}

std::uint8_t PrefixByteSum::SumTo(std::size_t end) {
  // A short prefix below the kept one (a reply's first byte, a drain from
  // the buffer's start) is summed as it is, and the kept prefix stays for
  // the later summaries of the reply, which reach past it again.
  if (end < end_ && end <= end_ - end) return ByteSum(buffer_.data(), end);
  MoveEnd(end);
  return sum_;
}

void PrefixByteSum::MoveEnd(std::size_t end) {
  if (end >= end_) {
    sum_ = static_cast<std::uint8_t>(sum_ + ByteSum(buffer_.data() + end_, end - end_));
  } else if (end < end_ - end) {
    sum_ = ByteSum(buffer_.data(), end);
  } else {
    sum_ = static_cast<std::uint8_t>(sum_ - ByteSum(buffer_.data() + end, end_ - end));
  }
  end_ = end;
}

}  // namespace vudero
