#pragma once
// One write exchange: the frame for a span of a byte-reversed image, then an
// 8-byte answer with a good CRC. One attempt; callers decide what a failure
// means.

#include <cstddef>
#include <cstdint>

#include "link/worker_state.h"

namespace vudero {

class LinkSession;
class ReplyReader;

class SpanWriter {
 public:
  SpanWriter(WorkerState& state, LinkSession& link, ReplyReader& reader)
      : state_(state), link_(link), reader_(reader) {}

  // Image bytes [off, off + length) of an image of imageSize bytes. A span
  // outside the image sends nothing and fails.
  bool WriteSpan(std::uint8_t address, const std::uint8_t* image, std::size_t imageSize, std::size_t off,
                 std::size_t length);

 private:
  WorkerState& state_;
  LinkSession& link_;
  ReplyReader& reader_;
};

}  // namespace vudero
