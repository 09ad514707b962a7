// SPDX-License-Identifier: Apache-2.0
#pragma once
// The byte-wise reply reader: one byte per poll, a first-byte budget and a
// gap budget in polls, the running CRC, the record decoder and the cancel
// check between bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/record_packing.h"
#include "link/transport.h"
#include "link/worker_state.h"

namespace vudero {

class LinkSession;
class OperationProgress;
class PrefixByteSum;
class TraceFile;

// What one call of ReadReply waits for and how it treats the bytes it
// receives.
struct ReplyOptions {
  // The call ends once the count reaches this.
  std::size_t limit = 0;
  // Empty polls to wait for the first byte of this call (first); 0 takes
  // only what is already waiting. After a byte the call waits waitBudget - 1
  // empty polls for the next. A device still silent halfway through this
  // wait has dropped the reply: the count the caller brought falls back to
  // 0, so a caller continuing a reply keeps the furthest count it saw.
  std::int32_t firstByteBudget = 0;
  std::uint16_t* runningCrc = nullptr;  // RunningCrc: updated with every byte when set
  bool measureLatency = false;          // Latency: empty polls before the first byte of this call
  RecordUnpacker* unpacker = nullptr;   // Unpacking: packed records decoded into the buffer when set
  // The attempt's deadline: the call ends there, whatever the budgets allow.
  LinkClock::time_point deadline = LinkClock::time_point::max();
  // When set, a reply whose second byte is this function with the
  // exception bit ends after its five bytes (address, function, code, CRC)
  // instead of at the limit. For a reply read from buffer[0].
  std::uint8_t exceptionTo = 0;
  // When set, the reply's data count toward the operation's progress: the
  // data of the piece under way begin at count progressFrom.
  OperationProgress* progress = nullptr;
  std::size_t progressFrom = 0;
};

class ReplyReader {
 public:
  // Replies read into the buffer of stagingSum keep its sum up to date for
  // the trace's summaries; other buffers are short and summed anew.
  ReplyReader(WorkerState& state, LinkSession& link, TraceFile& trace, PrefixByteSum& stagingSum)
      : state_(state), link_(link), trace_(trace), stagingSum_(stagingSum) {}

  // Receives into buffer[count...] until count reaches options.limit or a
  // wait runs out; the caller judges what came by the count. Nothing is
  // stored beyond the buffer, but the count goes on, so an overlong reply
  // shows. Unless the operation was cancelled, the trace gets the call's
  // summary line.
  void ReadReply(std::span<std::uint8_t> buffer, std::size_t& count, const ReplyOptions& options);

 private:
  WorkerState& state_;
  LinkSession& link_;
  TraceFile& trace_;
  PrefixByteSum& stagingSum_;
};

// "NO CARRIER" within the 12 bytes before count.
bool EndsWithNoCarrier(const std::uint8_t* buffer, std::size_t count);

}  // namespace vudero
