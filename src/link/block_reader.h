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

  // Positions [from, to) in blocks of `block` bytes; data of position p goes
  // to destination[p] (destination may be null: nothing is copied). A span
  // that would run past the staging buffer or past destinationRoom fails
  // with result 1 before anything is sent. Returns the low byte of Result.
  std::uint8_t ReadBlocks(std::uint8_t* destination, std::size_t destinationRoom, std::size_t& count, bool registerRead,
                          std::int64_t from, std::int64_t to, std::int64_t block);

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
  // function, and the low byte of its data length.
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

  void ReadOneBlock(std::uint8_t* destination, std::size_t& count, bool registerRead, std::size_t start,
                    std::size_t length);
  // One request and its reply, judged.
  Verdict Attempt(const std::array<std::uint8_t, kRequestSize>& request, std::size_t& count, bool registerRead,
                  const Expected& expected, std::size_t wireBytes, Reply& reply);
  // False when not one byte came. The reply lands in the staging buffer
  // from position start, its first byte at 0 and again at start.
  bool ReceiveReply(std::size_t& count, bool registerRead, std::size_t start, std::size_t expect,
                    LinkClock::time_point deadline, Reply& reply);
  Verdict JudgeReply(std::size_t count, const Expected& expected, const Reply& reply) const;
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
