// SPDX-License-Identifier: Apache-2.0
#include "link/block_reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "bytes/byte_order.h"
#include "link/byte_sum.h"
#include "link/crc16.h"
#include "link/frames.h"
#include "link/link_session.h"
#include "link/operation_progress.h"
#include "link/record_packing.h"
#include "link/reply_reader.h"
#include "link/request_gate.h"

namespace vudero {
namespace {

constexpr std::size_t kDrainLimit = 65536;

bool SpanFits(const BlockSpan& span, std::size_t stagingSize) {
  if (span.to <= span.from) return true;  // nothing will be read
  if (span.from < 0 || span.block <= 0) return false;
  const auto end = static_cast<std::uint64_t>(span.to);
  const bool keeps = span.destination.data() != nullptr;
  return end + kReplyOverhead <= stagingSize && (!keeps || end <= span.destination.size());
}

}  // namespace

ExchangeResult BlockReader::ReadBlocks(const BlockSpan& span, std::size_t& count) {
  if (!SpanFits(span, staging_.size())) {
    state_.Fail(ExchangeResult::ReadFailed, "Запрошенный участок памяти не помещается в буфер");
    return state_.result;
  }
  DrainPending(count);
  const std::int64_t to = span.to;
  const std::int64_t block = span.block;
  for (std::int64_t pos = span.from + block; pos < to + block; pos += block) {
    std::int64_t length = block;
    std::int64_t start = pos - block;
    if (to < pos) {
      length = to - start;
      pos = to + block;
    }
    start = std::max<std::int64_t>(start, 0);
    ReadOneBlock(span, count, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    if (state_.Failed()) break;
  }
  return state_.result;
}

void BlockReader::ReadOneBlock(const BlockSpan& span, std::size_t& count, std::size_t start, std::size_t length) {
  const bool registerRead = span.registerRead;
  const std::uint8_t address = state_.Address();
  const std::size_t positions = length;  // what the block covers of its span, done or not
  std::array<std::uint8_t, kRequestSize> request{};
  if (registerRead) {
    request = BuildRegisterReadRequest(address, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length));
  } else {
    const std::size_t records = length / kPackedRecordSize;
    request = BuildRecordReadRequest(address, static_cast<std::uint32_t>(start / kPackedRecordSize),
                                     static_cast<std::uint8_t>(records));
    length = records * kPackedRecordSize;
  }
  const std::size_t expect = length + kReplyOverhead;
  // Packed records run longer on the wire than unpacked when few bytes
  // repeat: nine bits a byte at worst.
  const std::size_t wireBytes = registerRead ? expect : expect + length / 8 + 1;
  const Expected expected{address, registerRead ? kFunctionRegisterRead : kFunctionRecordRead, start, expect};
  const std::int32_t attempts = state_.target.IsTcp() ? state_.attemptCount.load() : kSerialReadAttempts;

  for (std::int32_t attempt = 0;;) {
    Reply reply;
    const Verdict verdict = Attempt(request, count, expected, wireBytes, reply);
    switch (verdict) {
      case Verdict::Good:
        if (span.destination.data() != nullptr) {
          std::copy_n(staging_.data() + start + 3, length, span.destination.data() + start);
        }
        state_.errorCount = 0;
        progress_.Done(positions);
        break;
      case Verdict::CarrierLost:
        RedialAfterCarrierLost(attempt < attempts - 1);
        break;
      case Verdict::Unjudged:
        break;
      default:
        if (verdict == Verdict::WrongLength) AwaitRestOfReply();
        state_.Fail(verdict == Verdict::BadCrc ? ExchangeResult::BadCrc : ExchangeResult::ReadFailed,
                    FailureMessage(verdict, expected, reply));
        ++state_.errorCount;
        break;
    }
    if (MayStillBeAnswered(verdict)) gate_.ReplyMayStillCome();
    if (state_.showStatus) state_.showStatus();
    if (state_.Cancelled() || !state_.Failed()) return;
    ++attempt;
    link_.Pause(state_.pauseMs);
    if (attempt >= attempts) return;
    state_.result = ExchangeResult::Ok;
    // A connection the peer closed carries no further request: connect anew
    // (a failure ends the read with the link's result and message).
    if (state_.target.IsTcp() && !link_.IsOpen() && link_.OpenLink() != 0) return;
  }
}

std::string BlockReader::FailureMessage(Verdict verdict, const Expected& expected, const Reply& reply) const {
  const std::size_t start = expected.start;
  switch (verdict) {
    case Verdict::NoReply:
      return "Не пришло ни одного байта";
    case Verdict::LineBusy:
      return "Линия не затихает";
    case Verdict::Exception:
      return DeviceErrorMessage(staging_[start + 2]);
    case Verdict::WrongLength: {
      const auto received = static_cast<std::int64_t>(reply.reached) - static_cast<std::int64_t>(start);
      return "Пришло " + std::to_string(received) + " байт вместо " + std::to_string(expected.replyBytes);
    }
    case Verdict::BadCrc:
      return "Не сошлась контрольная сумма";
    case Verdict::OtherAddress:
      return OtherAddressMessage(staging_[start], expected.address);
    case Verdict::OtherRequest:
      return kOtherRequestMessage;
    case Verdict::CarrierLost:
    case Verdict::Good:
    case Verdict::Unjudged:
      break;
  }
  return {};
}

void BlockReader::AwaitRestOfReply() {
  // Wait for a quarter of the reply wait without a byte, but no longer than
  // one reply wait in all.
  const LinkClock::time_point now = link_.Now();
  gate_.DiscardUntilQuiet(state_.waitBudget / 4 * link_.EmptyPollMs(), now,
                          now + std::chrono::milliseconds(gate_.ReplyWaitMs()));
}

void BlockReader::RedialAfterCarrierLost(bool attemptsRemain) {
  // The dialler takes any result already set for a failed call, so it
  // starts clean; the attempt still counts as failed once the link is up
  // again, and the same request goes out anew.
  if (attemptsRemain) {
    state_.result = ExchangeResult::Ok;
    if (link_.OpenLink() == 0) state_.result = ExchangeResult::ReadFailed;
  } else {
    state_.result = ExchangeResult::ReadFailed;
  }
}

bool BlockReader::MayStillBeAnswered(Verdict verdict) {
  return verdict == Verdict::NoReply || verdict == Verdict::LineBusy || verdict == Verdict::WrongLength ||
         verdict == Verdict::OtherAddress || verdict == Verdict::OtherRequest;
}

BlockReader::Verdict BlockReader::Attempt(const std::array<std::uint8_t, kRequestSize>& request, std::size_t& count,
                                          const Expected& expected, std::size_t wireBytes, Reply& reply) {
  if (!gate_.Send(request.data(), request.size(), wireBytes)) return Verdict::LineBusy;
  const LinkClock::time_point deadline = gate_.AttemptDeadline(wireBytes);
  if (!ReceiveReply(count, expected, deadline, reply)) return Verdict::NoReply;
  // A cancel skips the judging: the read ends here.
  if (state_.Cancelled()) return Verdict::Unjudged;
  return JudgeReply(count, expected, reply);
}

bool BlockReader::ReceiveReply(std::size_t& count, const Expected& expected, LinkClock::time_point deadline,
                               Reply& reply) {
  const std::span<std::uint8_t> staging(staging_);
  const std::size_t start = expected.start;
  const std::size_t expect = expected.replyBytes;
  const std::int32_t budget = state_.waitBudget;
  std::uint16_t crc = kCrc16Initial;
  count = 0;
  reader_.ReadReply(
      staging, count,
      {.limit = 1, .firstByteBudget = budget, .runningCrc = &crc, .measureLatency = true, .deadline = deadline});
  if (count == 0) return false;
  // The header goes where the block's data will be judged from.
  stagingSum_.Store(start, staging[0]);
  count = start + 1;
  // A reader that waits long enough drops the count it was given, so the
  // furthest count reached is what tells how much of the reply came.
  std::size_t reached = count;
  const auto readTo = [&](ReplyOptions options) {
    options.firstByteBudget = budget;
    options.runningCrc = &crc;
    options.deadline = deadline;
    reader_.ReadReply(staging, count, options);
    reached = std::max(reached, count);
  };
  // Only the trace's summary of what came.
  const auto summarize = [&] { reader_.ReadReply(staging, count, {.limit = 1}); };
  readTo({.limit = start + 3});
  if (count == start + 3 && IsExceptionReplyTo(staging[start + 1], expected.function)) {
    // Only the CRC follows the exception code: waiting for the data would
    // only run out the gap budget.
    reply.exceptionHeader = true;
    reply.crc = crc;
    readTo({.limit = start + kExceptionReplySize});
    reply.reached = reached;
    summarize();
    return true;
  }
  const bool records = expected.function == kFunctionRecordRead;
  if (records) unpacker_.unpackedCount = 0;
  readTo({.limit = start + expect - 2,
          .unpacker = records ? &unpacker_ : nullptr,
          .progress = &progress_,
          .progressFrom = start + 3});
  reply.crc = crc;
  readTo({.limit = start + expect});
  summarize();
  reply.reached = reached;
  return true;
}

BlockReader::Verdict BlockReader::JudgeReply(std::size_t count, const Expected& expected, const Reply& reply) const {
  const std::uint8_t* staging = staging_.data();
  const std::size_t start = expected.start;
  const std::size_t expect = expected.replyBytes;
  // The length is judged before the CRC: a reply that stopped short has no
  // CRC where one is expected, and calling it a checksum error would hide
  // the real fault from the engineer.
  if (count <= staging_.size() && EndsWithNoCarrier(staging, count)) return Verdict::CarrierLost;
  // On a shared line another meter's reply must never be stored as this
  // one's; address 0 asks whoever is there.
  const bool otherAddress = expected.address != 0 && staging[start] != expected.address;
  if (reply.exceptionHeader && count == start + kExceptionReplySize &&
      LeU16(staging + start + kExceptionReplySize - 2) == reply.crc) {
    return otherAddress ? Verdict::OtherAddress : Verdict::Exception;
  }
  if (start + expect != count) return Verdict::WrongLength;
  if (LeU16(staging + start + expect - 2) != reply.crc) return Verdict::BadCrc;
  if (otherAddress) return Verdict::OtherAddress;
  // A whole, sound reply of another function answers another request (a
  // late one): its data belong elsewhere. The count byte is left alone: a
  // block of more than 255 bytes has no count that fits it, and what a
  // device puts there is not ours to guess.
  if (staging[start + 1] != expected.function) return Verdict::OtherRequest;
  return Verdict::Good;
}

void BlockReader::DrainPending(std::size_t& count) {
  // Only what is already there, and for no longer than one empty poll
  // however much keeps coming.
  const LinkClock::time_point until = link_.Now() + std::chrono::milliseconds(link_.EmptyPollMs());
  reader_.ReadReply(staging_, count, {.limit = kDrainLimit, .deadline = until});
}

}  // namespace vudero
