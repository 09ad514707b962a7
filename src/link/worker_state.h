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
  std::atomic<WorkerCommand> Command{WorkerCommand::None};
  std::atomic<ExchangeResult> Result{ExchangeResult::Ok};
  SharedText Message;
  std::atomic<std::int32_t> ErrorCount{0};
  std::atomic<std::int32_t> Latency{0};
  std::atomic<std::int32_t> WaitBudget{100};
  std::atomic<std::int32_t> RecvRepeats{1};
  std::atomic<std::int32_t> AttemptCount{15};
  std::atomic<std::int32_t> PauseMs{100};
  std::atomic<bool> WriteAll{false};

  std::atomic<std::uint8_t> OwnProgress{0};
  std::atomic<std::atomic<std::uint8_t>*> ProgressByte{&OwnProgress};

  // Where to connect; set by a start while the worker is suspended.
  LinkTarget Target;
  std::uint8_t Address() const { return static_cast<std::uint8_t>(Target.netAddress); }

  // Runs the status caption routine and returns when it is done.
  std::function<void()> ShowStatus;

  void SetProgress(std::uint8_t value) { ProgressByte.load()->store(value); }
  std::uint8_t Progress() const { return ProgressByte.load()->load(); }
  void Fail(ExchangeResult result, std::string message) {
    Message.Set(std::move(message));
    Result = result;
  }
  bool Cancelled() const { return Command.load() == WorkerCommand::None; }
  bool Failed() const { return Result.load() != ExchangeResult::Ok; }
};

}  // namespace vudero
