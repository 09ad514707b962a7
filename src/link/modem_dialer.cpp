// SPDX-License-Identifier: Apache-2.0
// The dial-up part of opening a serial link: reset the modem, dial, and wait
// for CONNECT, up to four times.

#include <array>
#include <chrono>
#include <string>

#include "link/link_messages.h"
#include "link/link_session.h"
#include "link/reply_reader.h"

namespace vudero {
namespace {

constexpr int kDialAttempts = 4;
constexpr std::size_t kResetAnswerLimit = 1000;
constexpr std::size_t kDialAnswerLimit = 100;

}  // namespace

LinkClock::time_point LinkSession::ModemAnswerDeadline(std::int32_t first) const {
  // The wait for the first byte and one gap after it: a modem that keeps
  // sending, a byte now and then, holds the dial no longer than that.
  return Now() + std::chrono::milliseconds(std::int64_t{first + state_.waitBudget} * EmptyPollMs());
}

ExchangeResult LinkSession::DialModem() {
  state_.waitBudget = timing_.modemWaitBudget;
  transport_->SetRts(true);
  transport_->SetDtr(true);
  // One byte more than the longest answer for the reader's terminating zero.
  std::array<std::uint8_t, kResetAnswerLimit + 1> answer{};
  for (int attempt = 1;; ++attempt) {
    Pause(timing_.modemDialPauseMs);
    SendText("ATZH0E0&D2\r");
    std::size_t count = 0;
    reader_->ReadReply(answer, count,
                       {.limit = kResetAnswerLimit,
                        .firstByteBudget = timing_.modemResetFirstBudget,
                        .deadline = ModemAnswerDeadline(timing_.modemResetFirstBudget)});
    if (count == 0) state_.Fail(ExchangeResult::ModemSilent, "Модем не отвечает");

    SendText("ATD" + std::get<SerialLine>(state_.target.line).phone + "\r");
    state_.waitBudget = timing_.modemDialWaitBudget;
    count = 0;
    reader_->ReadReply(answer, count,
                       {.limit = kDialAnswerLimit,
                        .firstByteBudget = timing_.modemDialFirstBudget,
                        .deadline = ModemAnswerDeadline(timing_.modemDialFirstBudget)});
    const std::string text(reinterpret_cast<const char*>(answer.data()), count);
    if (count > 0 && text.find("CONNECT") != std::string::npos) {
      state_.SetProgress(static_cast<std::uint8_t>(state_.Progress() + 5));
    } else if (count > 0) {
      state_.Fail(ExchangeResult::DialFailed, ModemAnswerMessage(text));
    } else {
      state_.Fail(ExchangeResult::DialFailed, "Попытка дозвона неудачна");
    }
    if (state_.result == ExchangeResult::Ok || attempt >= kDialAttempts) return state_.result;
    state_.result = ExchangeResult::Ok;
  }
}

}  // namespace vudero
