#pragma once
// Reads a span of device positions in blocks: one request per block,
// retried after PauseMs until the attempts are used up. Each attempt
// receives the reply, then judges it (carrier lost, exception reply, wrong
// length, bad CRC or good) and acts on the verdict; good data go to the
// destination. Input still pending after a failed attempt is discarded
// before the request goes out again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/record_packing.h"
#include "link/worker_state.h"

namespace vudero {

class LinkSession;
class PrefixByteSum;
class ReplyReader;

inline constexpr std::size_t kStagingSize = 0x900000;
inline constexpr std::int32_t kSerialReadAttempts = 5;

class BlockReader {
 public:
  // stagingSum keeps the trace's sum of the staging buffer.
  BlockReader(WorkerState& state, LinkSession& link, ReplyReader& reader, std::vector<std::uint8_t>& staging,
              PrefixByteSum& stagingSum)
      : state_(state), link_(link), reader_(reader), staging_(staging), stagingSum_(stagingSum) {}

  // Positions [from, to) in blocks of `block` bytes; data of position p goes
  // to destination[p] (destination may be null: nothing is copied). A span
  // that would run past the staging buffer or past destinationRoom fails
  // with result 1 before anything is sent. Returns the low byte of Result.
  std::uint8_t ReadBlocks(std::uint8_t* destination, std::size_t destinationRoom, std::size_t& count,
                          bool registerRead, std::int64_t from, std::int64_t to, std::int64_t block);

 private:
  // What one attempt received: the furthest count the reader reached, the
  // CRC of all but the reply's last two bytes, and whether its header was
  // that of an exception reply (then it ends after the exception code).
  struct Reply {
    std::size_t reached = 0;
    std::uint16_t crc = 0;
    bool exceptionHeader = false;
  };
  enum class Verdict { CarrierLost, Exception, WrongLength, BadCrc, Good };

  void ReadOneBlock(std::uint8_t* destination, std::size_t& count, bool registerRead, std::size_t start,
                    std::size_t length, std::size_t to);
  // False when not one byte came. The reply lands in the staging buffer
  // from position start, its first byte at 0 and again at start.
  bool ReceiveReply(std::size_t& count, bool registerRead, std::size_t start, std::size_t expect,
                    std::size_t to, Reply& reply);
  Verdict JudgeReply(std::size_t count, std::size_t start, std::size_t expect, const Reply& reply) const;
  // Reads and discards input that is already pending.
  void DrainPending(std::size_t& count);
  // Discards bytes one at a time until `first` polls pass without one (0:
  // until the first empty poll).
  void DrainUntilQuiet(std::size_t& count, std::int32_t first);

  WorkerState& state_;
  LinkSession& link_;
  ReplyReader& reader_;
  std::vector<std::uint8_t>& staging_;
  PrefixByteSum& stagingSum_;
  // Keeps its reference record from one record read to the next.
  RecordUnpacker unpacker_;
};

}  // namespace vudero
