// SPDX-License-Identifier: Apache-2.0
#pragma once
// Byte sums modulo 256 for the trace's reply summaries, which cover the
// receive buffer from its start up to where the reply reached.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vudero {

// The sum of bytes[0, count) modulo 256.
std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t count);

// The sum of buffer[0, end) for a long buffer that is written a byte at a
// time, kept up to date instead of summed anew: a summary of a read deep in
// the worker's 9 MB staging buffer then costs the bytes that arrived since
// the last one, not the whole prefix. Every write to the buffer goes through
// Store, or is announced by Forget.
class PrefixByteSum {
 public:
  explicit PrefixByteSum(std::span<std::uint8_t> buffer) : buffer_(buffer) {}

  bool Holds(const std::uint8_t* buffer) const { return buffer == buffer_.data(); }
  std::size_t Size() const { return buffer_.size(); }

  // buffer[pos] = value (pos must be inside the buffer).
  void Store(std::size_t pos, std::uint8_t value) {
    if (pos < end_) sum_ = static_cast<std::uint8_t>(sum_ + value - buffer_[pos]);
    buffer_[pos] = value;
  }
  // Bytes from pos on are about to change other than through Store.
  void Forget(std::size_t pos) {
    if (pos < end_) MoveEnd(pos);
  }
  // The sum of buffer[0, end), end at most the buffer's size.
  std::uint8_t SumTo(std::size_t end);

 private:
  // Makes end_ = end, summing whichever side of the move is shorter.
  void MoveEnd(std::size_t end);

  std::span<std::uint8_t> buffer_;
  std::size_t end_ = 0;   // the prefix whose sum is kept
  std::uint8_t sum_ = 0;  // sum of buffer_[0, end_) modulo 256
};

}  // namespace vudero
