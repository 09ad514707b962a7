// SPDX-License-Identifier: Apache-2.0
// The worker's thread, its start and cancel operations and its status.

#include "link/worker.h"

#include "link/block_reader.h"
#include "link/byte_sum.h"
#include "link/link_session.h"
#include "link/operation_progress.h"
#include "link/reply_reader.h"
#include "link/request_gate.h"
#include "link/span_writer.h"
#include "link/trace_file.h"
#include "version/program_version.h"

namespace vudero {

// Members are built in the order they are declared, so staging_ exists before stagingSum_ wraps
// it. reader_ and the objects after it are made in the body because reader_ is declared before
// stagingSum_, which it needs. The thread starts last, so Run sees every member set.
LinkWorker::LinkWorker(TimingProfile timing, const std::string& tracePath, TraceLimits traceLimits)
    : timing_(timing),
      trace_(std::make_unique<TraceFile>(tracePath, traceLimits)),
      link_(std::make_unique<LinkSession>(state_, timing_, *trace_)),
      staging_(kStagingSize, 0),
      stagingSum_(std::make_unique<PrefixByteSum>(staging_)),
      progress_(std::make_unique<OperationProgress>(state_)) {
  reader_ = std::make_unique<ReplyReader>(state_, *link_, *trace_, *stagingSum_);
  link_->AttachReader(*reader_);
  gate_ = std::make_unique<RequestGate>(state_, *link_);
  blocks_ = std::make_unique<BlockReader>(state_, *link_, *reader_, *gate_, staging_, *stagingSum_, *progress_);
  writer_ = std::make_unique<SpanWriter>(state_, *reader_, *gate_);
  state_.waitBudget = timing_.directWaitBudget;
  state_.showStatus = [this] { ShowStatus(); };
  thread_ = std::thread([this] { Run(); });
}

// stopping_ is set under the mutex, so Run's wait cannot miss it. Clearing the command cancels a
// running operation, and join waits for that operation to end.
LinkWorker::~LinkWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    state_.command = WorkerCommand::None;
  }
  wake_.notify_all();
  thread_.join();
}

// suspended_ starts true, so the thread first waits for Start. The lock is released during
// Execute, letting callers cancel and wait. The trace is flushed before suspended_ is set, so a
// caller woken here finds the file complete.
void LinkWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !suspended_; });
    if (stopping_) return;
    lock.unlock();
    Execute();
    trace_->EndOperation();
    lock.lock();
    suspended_ = true;
    wake_.notify_all();
  }
}

// Everything the operation reads is set under the lock before suspended_ turns false. If the
// record has no progress byte, the worker's own is used.
bool LinkWorker::Start(CommandRecord record) {
  {
    std::lock_guard lock(mutex_);
    if (!suspended_) {
      CancelCommand();
      return false;
    }
    record_ = std::move(record);
    state_.command = record_.command;
    state_.progressByte = record_.progress != nullptr ? record_.progress : &state_.ownProgress;
    state_.target = record_.target;
    state_.result = ExchangeResult::Ok;
    state_.message.Set("");
    indicatorModeLeft_ = -1;
    suspended_ = false;
  }
  wake_.notify_all();
  return true;
}

void LinkWorker::CancelCommand() { state_.command = WorkerCommand::None; }

bool LinkWorker::Suspended() const { return suspended_; }

// wait_for returns the predicate's last value: true only if the worker suspended within the
// timeout.
bool LinkWorker::WaitSuspended(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, timeout, [this] { return suspended_.load(); });
}

ExchangeResult LinkWorker::GetResult() const { return state_.result; }
std::string LinkWorker::GetMessage() const { return state_.message.Get(); }
std::int32_t LinkWorker::ErrorCount() const { return state_.errorCount; }
std::int32_t LinkWorker::Latency() const { return state_.latency; }
std::uint64_t LinkWorker::BytesMoved() const { return state_.bytesMoved.load(); }
WorkerCommand LinkWorker::Command() const { return state_.command; }

void LinkWorker::SetAttemptCount(std::int32_t count) { state_.attemptCount = count; }
void LinkWorker::SetPauseMs(std::int32_t ms) { state_.pauseMs = ms; }
void LinkWorker::SetRecvRepeats(std::int32_t repeats) { state_.recvRepeats = repeats; }
void LinkWorker::SetWriteAll(bool writeAll) { state_.writeAll = writeAll; }
std::int32_t LinkWorker::AttemptCount() const { return state_.attemptCount; }
std::int32_t LinkWorker::PauseMs() const { return state_.pauseMs; }

// -1 marks an operation that left no mode.
std::optional<std::uint8_t> LinkWorker::IndicatorModeLeft() const {
  const std::int8_t mode = indicatorModeLeft_;
  if (mode < 0) return std::nullopt;
  return static_cast<std::uint8_t>(mode);
}

void LinkWorker::SetLineFactory(LineFactory factory) {
  std::lock_guard lock(mutex_);
  link_->SetLineFactory(std::move(factory));
}

std::string LinkWorker::TraceOpenError() const { return trace_->OpenError(); }

void LinkWorker::SetFrameObserver(FrameObserver* observer) { trace_->AttachObserver(observer); }

void LinkWorker::SetStatusSink(std::function<void(const std::string& caption)> sink) {
  std::lock_guard lock(mutex_);
  statusSink_ = std::move(sink);
}

// For example, latency 250 and message "OK" give "VUDEro " + kProgramVersion + " | 250 OK".
std::string LinkWorker::StatusCaption() const {
  return std::string("VUDEro ") + kProgramVersion + " | " + std::to_string(state_.latency.load()) + " " +
         state_.message.Get();
}

// Runs on the worker thread through state_.showStatus, and holds the operation until the sink
// returns.
void LinkWorker::ShowStatus() {
  if (statusSink_) statusSink_(StatusCaption());
}

}  // namespace vudero
