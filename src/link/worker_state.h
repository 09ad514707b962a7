// SPDX-License-Identifier: Apache-2.0
#pragma once
// The worker's fields that the link, the reply reader, the block reader and
// the command procedures share. Values the UI thread touches while the
// worker runs are atomics; the rest is written only while it is suspended.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "link/exchange_codes.h"
#include "link/link_target.h"

namespace vudero {

// Text set by the worker, read by the UI; a lock keeps a read during a run
// from seeing a half-written string.
class SharedText {
 public:
  void Set(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
  }
  std::string Get() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

struct WorkerState {
  std::atomic<WorkerCommand> command{WorkerCommand::None};  // Command; None is the cancel request
  std::atomic<ExchangeResult> result{ExchangeResult::Ok};   // Result
  SharedText message;                                       // Message
  // Failed read attempts since the last good block.
  std::atomic<std::int32_t> errorCount{0};  // ErrorCount
  // Empty polls before the first byte of the last reply.
  std::atomic<std::int32_t> latency{0};  // Latency
  // Empty polls allowed between two bytes of a reply; set as the link opens.
  std::atomic<std::int32_t> waitBudget{100};   // WaitBudget
  std::atomic<std::int32_t> recvRepeats{1};    // RecvRepeats
  std::atomic<std::int32_t> attemptCount{15};  // AttemptCount: read attempts on TCP
  std::atomic<std::int32_t> pauseMs{100};      // PauseMs: between attempts
  std::atomic<bool> writeAll{false};           // WriteAll: a write sends every window whole
  // Bytes sent and received over every line since the worker was made.
  std::atomic<std::uint64_t> bytesMoved{0};

  // The worker's own progress byte, and where progress 0..100 goes.
  std::atomic<std::uint8_t> ownProgress{0};
  std::atomic<std::atomic<std::uint8_t>*> progressByte{&ownProgress};  // ProgressByte

  // Where to connect; set by a start while the worker is suspended.
  LinkTarget target;
  std::uint8_t Address() const { return static_cast<std::uint8_t>(target.netAddress); }

  // Runs the status caption routine and returns when it is done.
  std::function<void()> showStatus;  // ShowStatus

  void SetProgress(std::uint8_t value) { progressByte.load()->store(value); }
  std::uint8_t Progress() const { return progressByte.load()->load(); }
  void Fail(ExchangeResult failure, std::string why) {
    message.Set(std::move(why));
    result = failure;
  }
  bool Cancelled() const { return command.load() == WorkerCommand::None; }
  bool Failed() const { return result.load() != ExchangeResult::Ok; }
};

}  // namespace vudero
