// SPDX-License-Identifier: Apache-2.0
#include "link/reply_reader.h"

#include <algorithm>
#include <cstring>

#include "link/byte_sum.h"
#include "link/crc16.h"
#include "link/frames.h"
#include "link/link_session.h"
#include "link/operation_progress.h"
#include "link/trace_file.h"

namespace vudero {

// Looks for the ten characters anywhere in the last twelve bytes, so a trailing line end after the
// text still matches. Fewer than twelve bytes never match.
bool EndsWithNoCarrier(const std::uint8_t* buffer, std::size_t count) {
  constexpr std::size_t kWindow = 12;
  static constexpr char kText[] = "NO CARRIER";
  constexpr std::size_t kLength = sizeof kText - 1;
  if (count < kWindow) return false;
  const std::uint8_t* window = buffer + count - kWindow;
  return std::search(window, window + kWindow, kText, kText + kLength) != window + kWindow;
}

void ReplyReader::ReadReply(std::span<std::uint8_t> bytes, std::size_t& count, const ReplyOptions& options) {
  std::uint8_t* buffer = bytes.data();
  const std::size_t capacity = bytes.size();
  const std::size_t limit = options.limit;
  const std::int32_t first = options.firstByteBudget;
  std::int32_t latency = options.measureLatency ? 0 : -1;  // counts empty polls before the first byte
  const WorkerCommand command = state_.command;
  // With no command under way, nothing is read and no summary line is written.
  if (command == WorkerCommand::None) return;
  // The staging sum is used only when the buffer is its own. Every store then goes through it, so
  // the trace's sums stay current without summing again.
  PrefixByteSum* summed = stagingSum_.Holds(buffer) ? &stagingSum_ : nullptr;
  const auto store = [&](std::size_t pos, std::uint8_t value) {
    if (pos >= capacity) return;
    if (summed != nullptr) {
      summed->Store(pos, value);
    } else {
      buffer[pos] = value;
    }
  };
  std::int32_t polls = 0;
  const bool timed = options.deadline != LinkClock::time_point::max();
  std::size_t stopAt = limit;  // the summary still names the caller's limit
  // The loop also ends when the worker's command changes, for example on cancel, so a cancel takes
  // effect between bytes.
  while (link_.IsOpen() && state_.command == command && count < stopAt) {
    if (timed && link_.Now() >= options.deadline) break;
    std::uint8_t x = 0;
    if (link_.ReceiveByte(x)) {
      if (options.runningCrc != nullptr) *options.runningCrc = Crc16Update(*options.runningCrc, x);
      if (latency >= 0) {
        state_.latency = latency;
        latency = -1;
      }
      if (options.unpacker != nullptr) {
        // The unpacker writes into the buffer itself, bypassing store, so the staged sum is told
        // through Forget before that happens.
        if (summed != nullptr) summed->Forget(count);
        options.unpacker->UnpackByte(x, buffer, count, capacity);
      } else {
        store(count, x);
        ++count;
      }
      // Keeps a zero just past the received bytes while there is room; this slot is then
      // overwritten by the next byte.
      store(count, 0);
      // After a byte the gap wait runs from first + 1 up to first + waitBudget. With first 10 and
      // waitBudget 5 that allows four empty polls, then the loop breaks at 15.
      polls = first + 1;
      // The capacity check makes sure buffer[1] really holds the received byte before it is read.
      if (options.exceptionTo != 0 && count == 3 && capacity >= 3 &&
          IsExceptionReplyTo(buffer[1], options.exceptionTo)) {
        stopAt = std::min(stopAt, kExceptionReplySize);
      }
      if (options.progress != nullptr && count > options.progressFrom)
        options.progress->Within(count - options.progressFrom);
      continue;
    }
    if (count <= capacity && EndsWithNoCarrier(buffer, count)) break;
    // Only before the first byte can polls equal first. With first 0 this ends at once, taking
    // only bytes that were already waiting.
    if (polls == first) break;
    if (polls >= first + state_.waitBudget) break;
    ++polls;
    if (latency >= 0) ++latency;
    link_.PollPause();
    // With first 10, the count falls back to 0 after the fifth empty poll. With first 0 or 1,
    // first/2 is 0, and polls is already past 0 here, so no reset happens.
    if (polls == first / 2) count = 0;  // the device dropped the reply: see firstByteBudget
  }
  if (state_.Cancelled()) return;
  // count can exceed capacity after an overlong reply, so only the bytes actually stored are
  // summed.
  const std::size_t end = std::min(count, capacity);
  trace_.ReplySummary(count, limit, summed != nullptr ? summed->SumTo(end) : ByteSum(buffer, end));
}

}  // namespace vudero
