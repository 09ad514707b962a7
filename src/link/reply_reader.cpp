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

bool EndsWithNoCarrier(const std::uint8_t* buffer, std::size_t count) {
  constexpr std::size_t kWindow = 12;
  static constexpr char kText[] = "NO CARRIER";
  constexpr std::size_t kLength = sizeof kText - 1;
  if (count < kWindow) return false;
  const std::uint8_t* window = buffer + count - kWindow;
  return std::search(window, window + kWindow, kText, kText + kLength) != window + kWindow;
}

void ReplyReader::ReadReply(std::uint8_t* buffer, std::size_t capacity, std::size_t& count, std::size_t limit,
                            std::int32_t first, ReplyModes modes) {
  std::int32_t latency = modes.measureLatency ? 0 : -1;  // counts empty polls before the first byte
  const WorkerCommand command = state_.Command;
  if (command == WorkerCommand::None) return;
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
  const bool timed = modes.deadline != LinkClock::time_point::max();
  std::size_t stopAt = limit;  // the summary still names the caller's limit
  while (link_.IsOpen() && state_.Command == command && count < stopAt) {
    if (timed && link_.Now() >= modes.deadline) break;
    std::uint8_t x = 0;
    if (link_.ReceiveByte(x)) {
      if (modes.runningCrc != nullptr) *modes.runningCrc = Crc16Update(*modes.runningCrc, x);
      if (latency >= 0) {
        state_.Latency = latency;
        latency = -1;
      }
      if (modes.unpacker != nullptr) {
        if (summed != nullptr) summed->Forget(count);
        modes.unpacker->UnpackByte(x, buffer, count, capacity);
      } else {
        store(count, x);
        ++count;
      }
      store(count, 0);
      polls = first + 1;
      if (modes.exceptionTo != 0 && count == 3 && capacity >= 3 && IsExceptionReplyTo(buffer[1], modes.exceptionTo)) {
        stopAt = std::min(stopAt, kExceptionReplySize);
      }
      if (modes.progress != nullptr && count > modes.progressFrom) modes.progress->Within(count - modes.progressFrom);
      continue;
    }
    if (count <= capacity && EndsWithNoCarrier(buffer, count)) break;
    if (polls == first) break;
    if (polls >= first + state_.WaitBudget) break;
    ++polls;
    if (latency >= 0) ++latency;
    link_.PollPause();
    if (polls == first / 2) count = 0;
  }
  if (state_.Cancelled()) return;
  const std::size_t end = std::min(count, capacity);
  trace_.ReplySummary(count, limit, summed != nullptr ? summed->SumTo(end) : ByteSum(buffer, end));
}

}  // namespace vudero
