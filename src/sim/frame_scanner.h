// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finds request frames in the byte stream a device hears: the program's
// "ATE0Q1" line, noise and frames for other addresses come in between, so
// a frame is whatever starts with a known function and ends with a good CRC.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vudero::sim {

class FrameScanner {
 public:
  void Append(const std::uint8_t* bytes, std::size_t count);
  // The earliest complete frame with a good CRC; the bytes before it and
  // the frame itself leave the buffer.
  std::optional<std::vector<std::uint8_t>> Next();
  void Clear() { buffer_.clear(); }

 private:
  // Frame length if a frame of a known function starts at i, 0 otherwise
  // (also while its length byte has not arrived yet).
  std::size_t FrameLengthAt(std::size_t i) const;

  std::vector<std::uint8_t> buffer_;
};

}  // namespace vudero::sim
