// SPDX-License-Identifier: Apache-2.0
#include "sim/fault_injector.h"

#include <string>
#include <utility>

#include "sim/noise.h"
#include "sim/wire_crc.h"
#include "sim/wire_frames.h"

namespace vudero::sim {

// Names are matched exactly. "dropped" and "slow" are the short forms of DroppedMidReply and
// SlowReply, and any other text gives nothing.
std::optional<FaultKind> ParseFaultKind(std::string_view name) {
  if (name == "none") return FaultKind::None;
  if (name == "silent") return FaultKind::Silent;
  if (name == "short") return FaultKind::Short;
  if (name == "bad-crc") return FaultKind::BadCrc;
  if (name == "no-carrier") return FaultKind::NoCarrier;
  if (name == "garbage") return FaultKind::Garbage;
  if (name == "stray-before") return FaultKind::StrayBefore;
  if (name == "stray-after") return FaultKind::StrayAfter;
  if (name == "flipped-bit") return FaultKind::FlippedBit;
  if (name == "exception") return FaultKind::Exception;
  if (name == "other-address") return FaultKind::OtherAddress;
  if (name == "dropped") return FaultKind::DroppedMidReply;
  if (name == "slow") return FaultKind::SlowReply;
  return std::nullopt;
}

std::vector<std::uint8_t> FaultInjector::Apply(std::vector<std::uint8_t> reply) {
  ++replies_;
  // replies_ counts every reply, hit or not. With every 3, the 3rd, 6th, 9th and later replies are
  // hit, and times_ then caps how many of those hits happen.
  if (kind_ == FaultKind::None || replies_ % static_cast<std::uint64_t>(every_) != 0) return reply;
  if (times_ > 0 && hits_ >= static_cast<std::uint64_t>(times_)) return reply;
  ++hits_;
  switch (kind_) {
    case FaultKind::Silent:
      return {};
    case FaultKind::Short:
      if (!reply.empty()) reply.pop_back();
      return reply;
    case FaultKind::BadCrc:
      // XOR with 0x5A always changes the last byte, so the CRC no longer fits the frame.
      if (!reply.empty()) reply.back() ^= 0x5A;
      return reply;
    case FaultKind::NoCarrier: {
      carrierLost_ = true;
      const std::string text = "\r\nNO CARRIER\r\n";
      return {text.begin(), text.end()};
    }
    case FaultKind::Garbage: {
      std::vector<std::uint8_t> noise(kGarbageLength);
      // The noise depends only on the seed and the reply number, so two runs with the same seed
      // send the same bursts. The factor 16 keeps the inputs of one 7-byte burst apart from the
      // next.
      for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(Hash(seed_, replies_ * 16 + i, 301));
      return noise;
    }
    case FaultKind::StrayBefore:
      reply.insert(reply.begin(), kStrayByte);
      return reply;
    case FaultKind::StrayAfter:
      reply.push_back(kStrayByte);
      return reply;
    case FaultKind::FlippedBit:
      // In a 5-byte reply, bit 0 of the byte at index 2 is inverted.
      if (!reply.empty()) reply[reply.size() / 2] ^= 0x01;
      return reply;
    case FaultKind::Exception: {
      // A reply too short to hold an address and a function code passes through unchanged.
      if (reply.size() < 2) return reply;
      return ExceptionReplyFrame(reply[0], reply[1], kExceptionCode);
    }
    case FaultKind::OtherAddress:
      if (reply.size() < 2) return reply;
      ++reply[0];
      // The CRC is computed anew, so the frame is valid, just from another address. Address 255
      // wraps to 0.
      SealFrame(reply);
      return reply;
    case FaultKind::DroppedMidReply:
      lineDropped_ = true;
      // A 7-byte reply keeps its first 3 bytes; an empty reply stays empty.
      reply.resize(reply.size() / 2);
      return reply;
    case FaultKind::SlowReply:
      // The bytes are untouched. Only the delay is recorded, and the caller collects it with
      // TakeDelayMs.
      delayMs_ = slowMs_;
      return reply;
    case FaultKind::None:
      break;
  }
  return reply;
}

// Each Take method returns its flag and resets it, so the caller sees each fault report exactly
// once.
bool FaultInjector::TakeLineDropped() { return std::exchange(lineDropped_, false); }

int FaultInjector::TakeDelayMs() { return std::exchange(delayMs_, 0); }

bool FaultInjector::TakeCarrierLost() {
  const bool lost = carrierLost_;
  carrierLost_ = false;
  return lost;
}

}  // namespace vudero::sim
