#pragma once
// A line that plays back a script instead of a device: each request sent
// releases the next burst of bytes, appended to whatever the reader left
// pending, so stale bytes, short replies and silence all reach the drain
// and retry paths. Waits return at once.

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
  bool ReceiveByte(std::uint8_t& byte, int) override { return Pop(byte); }
  void WaitReadable(int) override {}
  void Purge() override { pending_.clear(); }
  void SetRts(bool) override {}
  void SetDtr(bool) override {}
  void SendFrame(const std::uint8_t*, std::size_t) override { ReleaseBurst(); }
  bool ReceiveReplyByte(std::uint8_t& byte, int, int) override { return Pop(byte); }
  void PollPause() override {}

 private:
  void ReleaseBurst() {
    if (next_ < bursts_.size()) {
      const auto& burst = bursts_[next_++];
      pending_.insert(pending_.end(), burst.begin(), burst.end());
    }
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
};

}  // namespace vudero::fuzz
