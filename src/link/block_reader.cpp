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

bool SpanFits(std::int64_t from, std::int64_t to, std::int64_t block, std::size_t room, bool hasDestination,
              std::size_t stagingSize) {
  if (to <= from) return true;  // nothing will be read
  if (from < 0 || block <= 0) return false;
  const auto end = static_cast<std::uint64_t>(to);
  return end + kReplyOverhead <= stagingSize && (!hasDestination || end <= room);
}

}  // namespace

std::uint8_t BlockReader::ReadBlocks(std::uint8_t* destination, std::size_t destinationRoom, std::size_t& count,
                                     bool registerRead, std::int64_t from, std::int64_t to, std::int64_t block) {
  if (!SpanFits(from, to, block, destinationRoom, destination != nullptr, staging_.size())) {
    state_.Fail(ExchangeResult::ReadFailed, "Запрошенный участок памяти не помещается в буфер");
    return static_cast<std::uint8_t>(CodeOf(state_.Result.load()));
  }
  DrainPending(count);
  for (std::int64_t pos = from + block; pos < to + block; pos += block) {
    std::int64_t length = block;
    std::int64_t start = pos - block;
    if (to < pos) {
      length = to - start;
      pos = to + block;
    }
    start = std::max<std::int64_t>(start, 0);
    ReadOneBlock(destination, count, registerRead, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    if (state_.Failed()) break;
  }
  return static_cast<std::uint8_t>(CodeOf(state_.Result.load()));
}

void BlockReader::ReadOneBlock(std::uint8_t* destination, std::size_t& count, bool registerRead, std::size_t start,
                               std::size_t length) {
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
  const std::int32_t attempts = state_.Target.IsTcp() ? state_.AttemptCount.load() : kSerialReadAttempts;

  for (std::int32_t attempt = 0;;) {
    Reply reply;
    const Verdict verdict = Attempt(request, count, registerRead, expected, wireBytes, reply);
    switch (verdict) {
      case Verdict::NoReply:
        state_.Fail(ExchangeResult::ReadFailed, "Не пришло ни одного байта");
        ++state_.ErrorCount;
        break;
      case Verdict::LineBusy:
        state_.Fail(ExchangeResult::ReadFailed, "Линия не затихает");
        ++state_.ErrorCount;
        break;
      case Verdict::CarrierLost:
        // The dialler takes any result already set for a failed call, so
        // it starts clean; the attempt still counts as failed once the
        // link is up again, and the same request goes out anew.
        if (attempt < attempts - 1) {
          state_.Result = ExchangeResult::Ok;
          if (link_.OpenLink() == 0) state_.Result = ExchangeResult::ReadFailed;
        } else {
          state_.Result = ExchangeResult::ReadFailed;
        }
        break;
      case Verdict::Exception:
        state_.Fail(ExchangeResult::ReadFailed, DeviceErrorMessage(staging_[start + 2]));
        ++state_.ErrorCount;
        break;
      case Verdict::WrongLength: {
        const auto received = static_cast<std::int64_t>(reply.reached) - static_cast<std::int64_t>(start);
        // The rest of a reply that stopped for a while may still come: wait
        // for a quarter of the reply wait without a byte, but no longer
        // than one reply wait in all.
        const LinkClock::time_point now = link_.Now();
        gate_.DiscardUntilQuiet(state_.WaitBudget / 4 * link_.EmptyPollMs(), now,
                                now + std::chrono::milliseconds(gate_.ReplyWaitMs()));
        state_.Fail(ExchangeResult::ReadFailed,
                    "Пришло " + std::to_string(received) + " байт вместо " + std::to_string(expect));
        ++state_.ErrorCount;
        break;
      }
      case Verdict::BadCrc:
        state_.Fail(ExchangeResult::BadCrc, "Не сошлась контрольная сумма");
        ++state_.ErrorCount;
        break;
      case Verdict::OtherAddress:
        state_.Fail(ExchangeResult::ReadFailed, OtherAddressMessage(staging_[start], address));
        ++state_.ErrorCount;
        break;
      case Verdict::OtherRequest:
        state_.Fail(ExchangeResult::ReadFailed, kOtherRequestMessage);
        ++state_.ErrorCount;
        break;
      case Verdict::Good:
        if (destination != nullptr) std::copy_n(staging_.data() + start + 3, length, destination + start);
        state_.ErrorCount = 0;
        progress_.Done(positions);
        break;
      case Verdict::Unjudged:
        break;
    }
    if (MayStillBeAnswered(verdict)) gate_.ReplyMayStillCome();
    if (state_.ShowStatus) state_.ShowStatus();
    if (state_.Cancelled() || !state_.Failed()) return;
    ++attempt;
    link_.Pause(state_.PauseMs);
    if (attempt >= attempts) return;
    state_.Result = ExchangeResult::Ok;
    // A connection the peer closed carries no further request: connect anew
    // (a failure ends the read with the link's result and message).
    if (state_.Target.IsTcp() && !link_.IsOpen() && link_.OpenLink() != 0) return;
  }
}

bool BlockReader::MayStillBeAnswered(Verdict verdict) {
  return verdict == Verdict::NoReply || verdict == Verdict::LineBusy || verdict == Verdict::WrongLength ||
         verdict == Verdict::OtherAddress || verdict == Verdict::OtherRequest;
}

BlockReader::Verdict BlockReader::Attempt(const std::array<std::uint8_t, kRequestSize>& request, std::size_t& count,
                                          bool registerRead, const Expected& expected, std::size_t wireBytes,
                                          Reply& reply) {
  if (!gate_.Send(request.data(), request.size(), wireBytes)) return Verdict::LineBusy;
  const LinkClock::time_point deadline = gate_.AttemptDeadline(wireBytes);
  if (!ReceiveReply(count, registerRead, expected.start, expected.replyBytes, deadline, reply)) {
    return Verdict::NoReply;
  }
  // A cancel skips the judging: the read ends here.
  if (state_.Cancelled()) return Verdict::Unjudged;
  return JudgeReply(count, expected, reply);
}

bool BlockReader::ReceiveReply(std::size_t& count, bool registerRead, std::size_t start, std::size_t expect,
                               LinkClock::time_point deadline, Reply& reply) {
  std::uint8_t* staging = staging_.data();
  const std::size_t capacity = staging_.size();
  const std::int32_t budget = state_.WaitBudget;
  std::uint16_t crc = kCrc16Initial;
  count = 0;
  reader_.ReadReply(staging, capacity, count, 1, budget,
                    {.runningCrc = &crc, .measureLatency = true, .deadline = deadline});
  if (count == 0) return false;
  // The header goes where the block's data will be judged from.
  stagingSum_.Store(start, staging[0]);
  count = start + 1;
  // A reader that waits long enough drops the count it was given, so the
  // furthest count reached is what tells how much of the reply came.
  std::size_t reached = count;
  reader_.ReadReply(staging, capacity, count, start + 3, budget, {.runningCrc = &crc, .deadline = deadline});
  reached = std::max(reached, count);
  const std::uint8_t function = registerRead ? kFunctionRegisterRead : kFunctionRecordRead;
  if (count == start + 3 && IsExceptionReplyTo(staging[start + 1], function)) {
    // Only the CRC follows the exception code: waiting for the data would
    // only run out the gap budget.
    reply.exceptionHeader = true;
    reply.crc = crc;
    reader_.ReadReply(staging, capacity, count, start + kExceptionReplySize, budget,
                      {.runningCrc = &crc, .deadline = deadline});
    reply.reached = std::max(reached, count);
    reader_.ReadReply(staging, capacity, count, 1, 0);  // only the trace summary
    return true;
  }
  if (!registerRead) unpacker_.UnpackedCount = 0;
  reader_.ReadReply(staging, capacity, count, start + expect - 2, budget,
                    {.runningCrc = &crc,
                     .unpacker = registerRead ? nullptr : &unpacker_,
                     .deadline = deadline,
                     .progress = &progress_,
                     .progressFrom = start + 3});
  reached = std::max(reached, count);
  reply.crc = crc;
  reader_.ReadReply(staging, capacity, count, start + expect, budget, {.runningCrc = &crc, .deadline = deadline});
  reached = std::max(reached, count);
  reader_.ReadReply(staging, capacity, count, 1, 0);  // only the trace summary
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
  reader_.ReadReply(staging_.data(), staging_.size(), count, kDrainLimit, 0, {.deadline = until});
}

}  // namespace vudero
