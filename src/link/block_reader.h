// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads a span of device positions in blocks: one request per block,
// retried after PauseMs until the attempts are used up. Each attempt
// receives the reply by its deadline, then judges it (carrier lost,
// exception reply, wrong length, bad CRC, another device's or another
// request's reply, or good) and acts on the verdict; good data go to the
// destination. Requests go out through the gate, which keeps a late reply
// from being taken for a later block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/frames.h"
#include "link/record_packing.h"
#include "link/transport.h"
#include "link/worker_state.h"

namespace vudero {

class LinkSession;
class OperationProgress;
class PrefixByteSum;
class ReplyReader;
class RequestGate;

inline constexpr std::size_t kStagingSize = 0x900000;
inline constexpr std::int32_t kSerialReadAttempts = 5;

// A span of device positions that ReadBlocks reads.
struct BlockSpan {
  // Data of position p go to destination[p], and the span must fit in it.
  // A destination with no data (the default): the data are read and not
  // kept.
  std::span<std::uint8_t> destination;
  // Register read (function 0x03); false: packed records (function 0x41),
  // each block cut to whole records.
  bool registerRead = true;
  std::int64_t from = 0;   // the first position
  std::int64_t to = 0;     // the position after the last
  std::int64_t block = 0;  // positions asked for by one request
};

class BlockReader {
 public:
  // stagingSum keeps the trace's sum of the staging buffer; every position
  // read counts toward `progress`.
  BlockReader(WorkerState& state, LinkSession& link, ReplyReader& reader, RequestGate& gate,
              std::vector<std::uint8_t>& staging, PrefixByteSum& stagingSum, OperationProgress& progress)
      : state_(state),
        link_(link),
        reader_(reader),
        gate_(gate),
        staging_(staging),
        stagingSum_(stagingSum),
        progress_(progress) {}

  // Reads the span block by block, stopping at the first block that fails
  // all its attempts. A span that would run past the staging buffer or past
  // the destination fails with ReadFailed before anything is sent. count is
  // the reader's count, carried on from one call to the next. Returns the
  // operation's result (also in the worker state, with its message).
  ExchangeResult ReadBlocks(const BlockSpan& span, std::size_t& count);

 private:
  // What one attempt received: the furthest count the reader reached, the
  // CRC of all but the reply's last two bytes, and whether its header was
  // that of an exception reply (then it ends after the exception code).
  struct Reply {
    std::size_t reached = 0;
    std::uint16_t crc = 0;
    bool exceptionHeader = false;
  };
  // What a reply of a block must say about itself: who answers, to which
  // function, and where it lands and how long it runs.
  struct Expected {
    std::uint8_t address = 0;  // 0: any device may answer
    std::uint8_t function = 0;
    std::size_t start = 0;
    std::size_t replyBytes = 0;  // after unpacking
  };
  enum class Verdict {
    NoReply,
    LineBusy,  // the line never fell quiet for the request
    CarrierLost,
    Exception,
    WrongLength,
    BadCrc,
    OtherAddress,
    OtherRequest,
    Good,
    Unjudged,  // cancelled while the reply came
  };
  // After these the device may yet send a reply, or the rest of one.
  static bool MayStillBeAnswered(Verdict verdict);

  void ReadOneBlock(const BlockSpan& span, std::size_t& count, std::size_t start, std::size_t length);
  // One request and its reply, judged.
  Verdict Attempt(const std::array<std::uint8_t, kRequestSize>& request, std::size_t& count, const Expected& expected,
                  std::size_t wireBytes, Reply& reply);
  // False when not one byte came. The reply lands in the staging buffer
  // from position expected.start, its first byte at 0 and again at start.
  bool ReceiveReply(std::size_t& count, const Expected& expected, LinkClock::time_point deadline, Reply& reply);
  Verdict JudgeReply(std::size_t count, const Expected& expected, const Reply& reply) const;
  // What a failed attempt reports.
  std::string FailureMessage(Verdict verdict, const Expected& expected, const Reply& reply) const;
  // The rest of a reply that stopped for a while may still come: waits for
  // it to pass.
  void AwaitRestOfReply();
  // After a lost carrier: calls again while attempts remain.
  void RedialAfterCarrierLost(bool attemptsRemain);
  // Reads and discards input that is already pending.
  void DrainPending(std::size_t& count);

  WorkerState& state_;
  LinkSession& link_;
  ReplyReader& reader_;
  RequestGate& gate_;
  std::vector<std::uint8_t>& staging_;
  PrefixByteSum& stagingSum_;
  OperationProgress& progress_;
  // Keeps its reference record from one record read to the next.
  RecordUnpacker unpacker_;
};

}  // namespace vudero
