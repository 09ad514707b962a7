// SPDX-License-Identifier: Apache-2.0
#pragma once
// A line that plays back a script instead of a device: each request sent
// releases the next burst of bytes, appended to whatever the reader left
// pending, so stale bytes, short replies and silence all reach the drain
// and retry paths. Waits return at once and only move the line's own clock
// on, so deadlines and quiet waits pass without real time.

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "link/transport.h"

namespace vudero::fuzz {

class ScriptedLine : public Transport {
 public:
  explicit ScriptedLine(std::vector<std::vector<std::uint8_t>> bursts) : bursts_(std::move(bursts)) {}

  bool IsOpen() const override { return true; }
  void Close() override {}
  bool Send(const std::uint8_t*, std::size_t) override {
    ReleaseBurst();
    return true;
  }
  bool ReceiveByte(std::uint8_t& byte, int timeoutMs) override { return Pop(byte) || Idle(timeoutMs); }
  void WaitReadable(int timeoutMs) override {
    if (pending_.empty()) Idle(timeoutMs);
  }
  void Purge() override { pending_.clear(); }
  void SetRts(bool) override {}
  void SetDtr(bool) override {}
  void SendFrame(const std::uint8_t*, std::size_t) override { ReleaseBurst(); }
  bool ReceiveReplyByte(std::uint8_t& byte, int, int) override { return Pop(byte) || Idle(1); }
  void PollPause() override { Idle(1); }
  LinkClock::time_point Now() const override { return now_; }
  void Sleep(int ms) override { Idle(ms); }

 private:
  void ReleaseBurst() {
    if (next_ < bursts_.size()) {
      const auto& burst = bursts_[next_++];
      pending_.insert(pending_.end(), burst.begin(), burst.end());
    }
  }
  // Time passes on an empty line; false, as a wait that found nothing.
  bool Idle(int ms) {
    now_ += std::chrono::milliseconds(ms > 0 ? ms : 0);
    return false;
  }
  bool Pop(std::uint8_t& byte) {
    if (pending_.empty()) return false;
    byte = pending_.front();
    pending_.pop_front();
    return true;
  }

  std::vector<std::vector<std::uint8_t>> bursts_;
  std::size_t next_ = 0;
  std::deque<std::uint8_t> pending_;
  LinkClock::time_point now_{};
};

}  // namespace vudero::fuzz
