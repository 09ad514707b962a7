// SPDX-License-Identifier: Apache-2.0
#pragma once
// Line faults on chosen replies, so that the program's retries and error
// messages can be exercised deterministically.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vudero::sim {

enum class FaultKind {
  None,
  Silent,           // no reply at all
  Short,            // the reply without its last byte
  BadCrc,           // the reply with a wrong CRC
  NoCarrier,        // a modem's "NO CARRIER" in place of the reply; the call drops
  Garbage,          // a burst of noise in place of the reply
  StrayBefore,      // a stray 0x00 on the line just before the reply
  StrayAfter,       // a stray 0x00 on the line just after the reply
  FlippedBit,       // the reply with bit 0 of its middle byte inverted, CRC as sent
  Exception,        // a Modbus exception reply: address, function | 0x80, code, CRC
  OtherAddress,     // the reply as another device on the bus sends it (address + 1, CRC anew)
  DroppedMidReply,  // the reply's first half, then the line drops (TCP closes; a modem hangs up, "NO CARRIER")
  SlowReply,        // the reply, sent later than the program waits for it
};

std::optional<FaultKind> ParseFaultKind(std::string_view name);

inline constexpr std::size_t kGarbageLength = 7;
// "Illegal data value": what a standard Modbus server answers to a read of
// more registers than it serves in one reply.
inline constexpr std::uint8_t kExceptionCode = 0x03;
inline constexpr std::uint8_t kStrayByte = 0x00;
inline constexpr int kDefaultSlowReplyMs = 2000;

class FaultInjector {
 public:
  // times: at most this many replies are hit (0: no limit), so that 1 is a
  // single glitch; slowMs: how late a SlowReply comes.
  FaultInjector(FaultKind kind = FaultKind::None, int every = 1, std::uint64_t seed = 1, int times = 0,
                int slowMs = kDefaultSlowReplyMs)
      : kind_(kind), every_(every < 1 ? 1 : every), seed_(seed), times_(times), slowMs_(slowMs) {}

  // The bytes to send in place of the reply (possibly none). Every
  // every-th reply is hit, counting from the first.
  std::vector<std::uint8_t> Apply(std::vector<std::uint8_t> reply);
  // True once after a reply was replaced by "NO CARRIER".
  bool TakeCarrierLost();
  // True once after a reply was cut off by a dropped line.
  bool TakeLineDropped();
  // The extra wait before the last reply (0 unless it was made slow).
  int TakeDelayMs();

 private:
  FaultKind kind_;
  int every_;
  std::uint64_t seed_;
  int times_;
  int slowMs_;
  std::uint64_t replies_ = 0;
  std::uint64_t hits_ = 0;
  bool carrierLost_ = false;
  bool lineDropped_ = false;
  int delayMs_ = 0;
};

}  // namespace vudero::sim
