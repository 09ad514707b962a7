// SPDX-License-Identifier: Apache-2.0
#pragma once
// One write exchange: the frame for a span of a byte-reversed image, then an
// 8-byte answer with a good CRC from the device asked, to a write. One
// attempt; callers decide what a failure means. A failure whose reason goes
// with the general message ends with WriteFailed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/worker_state.h"

namespace vudero {

class ReplyReader;
class RequestGate;

class SpanWriter {
 public:
  SpanWriter(WorkerState& state, ReplyReader& reader, RequestGate& gate)
      : state_(state), reader_(reader), gate_(gate) {}

  // Image bytes [off, off + length) of an image of imageSize bytes. A span
  // outside the image sends nothing and fails.
  bool WriteSpan(std::uint8_t address, const std::uint8_t* image, std::size_t imageSize, std::size_t off,
                 std::size_t length);

 private:
  // Fails with a reason of the device's (or the line's) that the caller adds
  // to its message.
  bool Refused(std::string reason);
  // Fails with the request perhaps still to be answered.
  bool Unanswered(ExchangeResult result, std::string message);

  WorkerState& state_;
  ReplyReader& reader_;
  RequestGate& gate_;
};

}  // namespace vudero
