// SPDX-License-Identifier: Apache-2.0
#include "link/span_writer.h"

#include <array>
#include <string>

#include "link/frames.h"
#include "link/reply_reader.h"
#include "link/request_gate.h"

namespace vudero {

bool SpanWriter::WriteSpan(std::uint8_t address, const std::uint8_t* image, std::size_t imageSize, std::size_t off,
                           std::size_t length) {
  const auto frame = BuildImageWriteFrame(address, image, imageSize, off, length);
  // An empty frame means the span lies outside the image. Nothing is sent and the gate is left
  // alone.
  if (frame.empty()) {
    state_.Fail(ExchangeResult::WriteLength, "Участок записи выходит за границы образа");
    return false;
  }
  // Nothing went out, so no late reply can follow, and the gate is not marked.
  if (!gate_.Send(frame.data(), frame.size(), kWriteReplySize)) return Refused("Линия не затихает");
  // The extra byte holds the zero the reader stores after the eighth byte.
  std::array<std::uint8_t, kWriteReplySize + 1> reply{};
  std::size_t count = 0;
  // An exception reply ends after its code and CRC: waiting for eight bytes
  // would run out the budget and hide what the device said.
  reader_.ReadReply(reply, count,
                    {.limit = kWriteReplySize,
                     .firstByteBudget = state_.waitBudget,
                     .deadline = gate_.AttemptDeadline(kWriteReplySize),
                     .exceptionTo = kFunctionRegisterWrite});
  // Another meter on the line must not confirm this one's write.
  const bool otherAddress = address != 0 && count > 0 && reply[0] != address;
  // The exception bound in ReadReply stops the count at five, so the exception form is checked
  // before the length.
  if (count == kExceptionReplySize && IsExceptionReplyTo(reply[1], kFunctionRegisterWrite) &&
      HasValidCrc(reply.data(), kExceptionReplySize)) {
    if (otherAddress) return Unanswered(ExchangeResult::WriteFailed, OtherAddressMessage(reply[0], address));
    return Refused(DeviceErrorMessage(reply[2]));
  }
  // Covers both no reply and a short one. The device may still answer, so the gate makes the next
  // different request wait for quiet.
  if (count != kWriteReplySize) {
    return Unanswered(ExchangeResult::WriteLength, "Пришло " + std::to_string(count) + " байт вместо 8");
  }
  // A bad CRC fails without marking the gate.
  if (!HasValidCrc(reply.data(), kWriteReplySize)) {
    state_.Fail(ExchangeResult::WriteCrc, "Не сошлась контрольная сумма");
    return false;
  }
  // With address 0, otherAddress is always false, so any address may confirm.
  if (otherAddress) return Unanswered(ExchangeResult::WriteFailed, OtherAddressMessage(reply[0], address));
  if (reply[1] != kFunctionRegisterWrite) return Unanswered(ExchangeResult::WriteFailed, kOtherRequestMessage);
  if (state_.showStatus) state_.showStatus();
  return true;
}

bool SpanWriter::Refused(std::string reason) {
  state_.Fail(ExchangeResult::WriteFailed, std::move(reason));
  return false;
}

// Also tells the gate that this request may still be answered, so a late reply ends in the discard
// and not in the next exchange.
bool SpanWriter::Unanswered(ExchangeResult result, std::string message) {
  state_.Fail(result, std::move(message));
  gate_.ReplyMayStillCome();
  return false;
}

}  // namespace vudero
