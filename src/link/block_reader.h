#pragma once
// Reads a span of device positions in blocks: one request per block,
// retried after PauseMs until the attempts are used up, each reply judged by
// "NO CARRIER", CRC and length, and its data copied to the destination.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/worker_state.h"

namespace vudero {

class LinkSession;
class ReplyReader;

inline constexpr std::size_t kStagingSize = 0x900000;
inline constexpr std::int32_t kSerialReadAttempts = 5;

class BlockReader {
 public:
  BlockReader(WorkerState& state, LinkSession& link, ReplyReader& reader, std::vector<std::uint8_t>& staging)
      : state_(state), link_(link), reader_(reader), staging_(staging) {}

  // Positions [from, to) in blocks of `block` bytes; data of position p goes
  // to destination[p] (destination may be null: nothing is copied). A span
  // that would run past the staging buffer or past destinationRoom fails
  // with result 1 before anything is sent. Returns the low byte of Result.
  std::uint8_t ReadBlocks(std::uint8_t* destination, std::size_t destinationRoom, std::size_t& count,
                          bool registerRead, std::int64_t from, std::int64_t to, std::int64_t block);

 private:
  void ReadOneBlock(std::uint8_t* destination, std::size_t& count, bool registerRead, std::size_t start,
                    std::size_t length, std::size_t to);
  // Reads and discards input that is already pending.
  void DrainPending(std::size_t& count);
  // After a reply of the wrong length: discards bytes until a quarter of
  // the gap budget passes without one.
  void DrainTrailing(std::size_t& count);

  WorkerState& state_;
  LinkSession& link_;
  ReplyReader& reader_;
  std::vector<std::uint8_t>& staging_;
};

}  // namespace vudero
