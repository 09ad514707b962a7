// SPDX-License-Identifier: Apache-2.0
#include "timed_line.h"

#include <algorithm>

namespace vudero::testing {
namespace {

using std::chrono::milliseconds;

// A Transport whose sends go to the TimedDevice and whose waits only move the device's clock on;
// `tcp_` chooses which of the profile's serial or TCP pacings each call uses.
class TimedLine final : public Transport {
 public:
  TimedLine(TimedDevice& device, const TimingProfile& timing, bool tcp) : device_(device), timing_(timing), tcp_(tcp) {}

  bool IsOpen() const override { return true; }
  void Close() override {}
  bool Send(const std::uint8_t* bytes, std::size_t count) override {
    device_.OnSend(bytes, count);
    return true;
  }
  // Takes a byte that has already arrived. Otherwise it moves the clock to the next arrival if
  // that falls within the timeout, or to the timeout's end and fails. For example, at clock 0 with
  // a 220 ms timeout and the next byte due at 50 ms, the clock goes to 50 ms and that byte is
  // taken. A negative timeout counts as 0.
  bool ReceiveByte(std::uint8_t& byte, int timeoutMs) override {
    if (device_.Take(byte)) return true;
    const LinkClock::time_point until = device_.Now() + milliseconds(std::max(timeoutMs, 0));
    const auto due = device_.NextArrival();
    if (due && *due <= until) {
      device_.AdvanceTo(*due);
      return device_.Take(byte);
    }
    device_.AdvanceTo(until);
    return false;
  }
  // Takes no byte: it only moves the clock to the earlier of the next arrival and the deadline.
  void WaitReadable(int timeoutMs) override {
    const LinkClock::time_point until = device_.Now() + milliseconds(std::max(timeoutMs, 0));
    const auto due = device_.NextArrival();
    device_.AdvanceTo(due && *due < until ? *due : until);
  }
  void Purge() override { device_.DropArrived(); }
  void SetRts(bool) override {}
  void SetDtr(bool) override {}
  void PauseBeforeFrame() override {
    if (tcp_) Sleep(timing_.tcpSendPauseMs);
  }
  void SendFrame(const std::uint8_t* bytes, std::size_t count) override { Send(bytes, count); }
  // Serial ignores `tries` and `pauseMs` and makes one wait of serialReadTimeoutMs. TCP polls up
  // to `tries` times, waiting up to `pauseMs` of clock between polls, and each wait ends early
  // when a byte is due.
  bool ReceiveReplyByte(std::uint8_t& byte, int tries, int pauseMs) override {
    if (!tcp_) return ReceiveByte(byte, timing_.serialReadTimeoutMs);
    for (int i = 0; i < tries; ++i) {
      if (ReceiveByte(byte, 0)) return true;
      WaitReadable(pauseMs);
    }
    return false;
  }
  void PollPause() override { WaitReadable(tcp_ ? timing_.tcpPollPauseMs : timing_.serialPollPauseMs); }
  LinkClock::time_point Now() const override { return device_.Now(); }
  void Sleep(int ms) override { device_.Advance(milliseconds(std::max(ms, 0))); }

 private:
  TimedDevice& device_;
  const TimingProfile timing_;
  const bool tcp_;
};

}  // namespace

LineFactory TimedDevice::Lines(const TimingProfile& timing) {
  return
      [this, timing](const LinkTarget& target) { return std::make_unique<TimedLine>(*this, timing, target.IsTcp()); };
}

void TimedDevice::Babble(std::chrono::microseconds every) {
  babbleEvery_ = every;
  nextNoise_ = now_ + every;
}

std::chrono::milliseconds TimedDevice::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - start_);
}

// Each request's index is its place in `frames_`. Its reply starts no earlier than `busyUntil_`,
// so a late reply holds back the ones after it. Each byte follows the last by byteTime_, and from
// byte `stallAfter` on by the larger of `drip` and byteTime_, with one `stall` added before that
// byte. With `after` 0 and three bytes at 1146 µs, they arrive at now+1146, +2292 and +3438 µs.
void TimedDevice::OnSend(const std::uint8_t* bytes, std::size_t count) {
  const Bytes sent(bytes, bytes + count);
  // The modem strings of a direct line go unanswered.
  if (count >= 2 && sent[0] == 'A' && sent[1] == 'T') return;
  frames_.push_back(sent);
  const TimedAnswer answer = script_(sent, static_cast<int>(frames_.size()) - 1);
  if (answer.bytes.empty()) return;
  LinkClock::time_point at = std::max(now_ + answer.after, busyUntil_);
  for (std::size_t i = 0; i < answer.bytes.size(); ++i) {
    if (i == answer.stallAfter) at += answer.stall;
    at += i >= answer.stallAfter ? std::max<LinkClock::duration>(answer.drip, byteTime_) : byteTime_;
    line_.push_back({at, answer.bytes[i]});
  }
  busyUntil_ = at;
}

std::optional<LinkClock::time_point> TimedDevice::NextArrival() const {
  std::optional<LinkClock::time_point> next;
  if (!line_.empty()) next = line_.front().at;
  // Noise counts only when it comes strictly before the reply's head; on a tie the reply byte is
  // next.
  if (babbleEvery_ && (!next || nextNoise_ < *next)) next = nextNoise_;
  return next;
}

bool TimedDevice::Take(std::uint8_t& byte) {
  // A reply byte wins ties with noise, matching NextArrival, so the byte it announced is the one
  // taken.
  const bool replyFirst = !line_.empty() && (!babbleEvery_ || line_.front().at <= nextNoise_);
  if (replyFirst && line_.front().at <= now_) {
    byte = line_.front().byte;
    line_.pop_front();
    return true;
  }
  if (babbleEvery_ && nextNoise_ <= now_) {
    byte = static_cast<std::uint8_t>(noiseSent_ * 37 + 11);
    ++noiseSent_;
    nextNoise_ += *babbleEvery_;
    return true;
  }
  return false;
}

// Skipped noise still counts in `noiseSent_`, so NoiseBytes includes noise that was purged.
void TimedDevice::DropArrived() {
  while (!line_.empty() && line_.front().at <= now_) line_.pop_front();
  while (babbleEvery_ && nextNoise_ <= now_) {
    ++noiseSent_;
    nextNoise_ += *babbleEvery_;
  }
}

}  // namespace vudero::testing
