// SPDX-License-Identifier: Apache-2.0
#pragma once
// Bytes read from a descriptor in one system call and handed out one at a
// time: the reply reader still takes one byte per call, without a system
// call for each.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vudero {

class ReadAhead {
 public:
  bool Take(std::uint8_t& byte) {
    if (next_ == end_) return false;
    byte = bytes_[next_++];
    return true;
  }
  bool Empty() const { return next_ == end_; }
  void Clear() { next_ = end_ = 0; }
  // Reads what the descriptor has (it must be readable); false at end of
  // input or on an error. `ended` (when given) tells the end of input or a
  // broken descriptor from a read that only found nothing yet.
  bool Fill(int fd, bool* ended = nullptr);

 private:
  std::array<std::uint8_t, 4096> bytes_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace vudero
