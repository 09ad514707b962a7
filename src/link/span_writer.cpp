#include "link/span_writer.h"

#include <array>
#include <string>

#include "link/frames.h"
#include "link/link_session.h"
#include "link/reply_reader.h"

namespace vudero {

bool SpanWriter::WriteSpan(std::uint8_t address, const std::uint8_t* image, std::size_t imageSize,
                           std::size_t off, std::size_t length) {
  const auto frame = BuildImageWriteFrame(address, image, imageSize, off, length);
  if (frame.empty()) {
    state_.Fail(ExchangeResult::WriteLength, "Участок записи выходит за границы образа");
    return false;
  }
  link_.SendBytes(frame.data(), frame.size());
  std::array<std::uint8_t, kWriteReplySize + 1> reply{};
  std::size_t count = 0;
  constexpr std::size_t kHeader = 3;  // address, function, exception code or word address
  reader_.ReadReply(reply.data(), reply.size(), count, kHeader, state_.WaitBudget, 0);
  if (count == kHeader && IsExceptionReplyTo(reply[1], kFunctionRegisterWrite)) {
    // Only the CRC follows the code: waiting for eight bytes would run out
    // the budget and hide what the device said.
    reader_.ReadReply(reply.data(), reply.size(), count, kExceptionReplySize, state_.WaitBudget, 0);
    if (count == kExceptionReplySize && HasValidCrc(reply.data(), kExceptionReplySize)) {
      state_.Fail(ExchangeResult::WriteFailed, DeviceErrorMessage(reply[2]));
      return false;
    }
  }
  reader_.ReadReply(reply.data(), reply.size(), count, kWriteReplySize, state_.WaitBudget, 0);
  if (count != kWriteReplySize) {
    state_.Fail(ExchangeResult::WriteLength, "Пришло " + std::to_string(count) + " байт вместо 8");
    return false;
  }
  if (!HasValidCrc(reply.data(), kWriteReplySize)) {
    state_.Fail(ExchangeResult::WriteCrc, "Не сошлась контрольная сумма");
    return false;
  }
  if (state_.ShowStatus) state_.ShowStatus();
  return true;
}

}  // namespace vudero
