// SPDX-License-Identifier: Apache-2.0
#pragma once
// The worker thread (TRWClass): created suspended, it wakes for one
// command, opens the link, performs the command, closes the link, records a
// result code and a message and suspends again. The UI starts commands,
// cancels them and watches the suspended state, the progress byte and
// ErrorCount. It reads and writes only the buffers of the command record.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "link/command_record.h"
#include "link/link_session.h"
#include "link/timing_profile.h"
#include "link/trace_file.h"
#include "link/worker_state.h"

namespace vudero {

class BlockReader;
class FrameObserver;
class OperationProgress;
class PrefixByteSum;
class ReplyReader;
class RequestGate;
class SpanWriter;

class LinkWorker {
 public:
  explicit LinkWorker(TimingProfile timing = TimingProfile::Default(), const std::string& tracePath = "test.txt",
                      TraceLimits traceLimits = {});
  ~LinkWorker();  // stops and joins the thread
  LinkWorker(const LinkWorker&) = delete;
  LinkWorker& operator=(const LinkWorker&) = delete;

  // StartSerial / StartTcp: takes the record and resumes the worker. While
  // an operation runs it only cancels that one and starts nothing; returns
  // whether the record was taken.
  bool Start(CommandRecord record);
  void CancelCommand();

  bool Suspended() const;
  bool WaitSuspended(std::chrono::milliseconds timeout) const;  // for the CLI and tests
  ExchangeResult GetResult() const;
  std::string GetMessage() const;  // read it once the worker is suspended
  std::int32_t ErrorCount() const;
  std::int32_t Latency() const;
  // Bytes sent and received since the worker was made: a caller takes the
  // difference over an operation.
  std::uint64_t BytesMoved() const;
  WorkerCommand Command() const;
  // The IndicatorMode the last operation leaves (1 after indicator reads,
  // 0 after a heat meter archive read), for the caller to apply once the
  // worker has suspended; empty when the operation does not set it.
  std::optional<std::uint8_t> IndicatorModeLeft() const;

  void SetAttemptCount(std::int32_t count);
  void SetPauseMs(std::int32_t ms);
  void SetRecvRepeats(std::int32_t repeats);
  void SetWriteAll(bool writeAll);
  std::int32_t AttemptCount() const;
  std::int32_t PauseMs() const;

  // ShowStatus: the worker calls the sink with "VUDEro 1.62 | " + Latency +
  // " " + Message and waits until it returns. Set it while suspended.
  void SetStatusSink(std::function<void(const std::string& caption)> sink);
  // Every frame from now on goes to `observer` as well as to the trace
  // (nullptr: none). May be set while an operation runs; `observer` must
  // outlive the worker or be detached first.
  void SetFrameObserver(FrameObserver* observer);

  // Operations from now on reach their device over lines made by `factory`
  // (tests: a scripted line); none: ports and sockets. Set it while suspended.
  void SetLineFactory(LineFactory factory);
  // Why the trace file could not be created; empty when it was.
  std::string TraceOpenError() const;

  // The caption ShowStatus would show now.
  std::string StatusCaption() const;

 private:
  void Run();
  void Execute();
  void PerformCommand(WorkerCommand command);
  void ReadCommand(WorkerCommand command);
  // The destination from recordsAt on; a span with no data (nothing kept)
  // if the destination ends before.
  std::span<std::uint8_t> RecordArea() const;
  // False when the indicator image is empty or longer than the bytes read.
  bool CopyIndicatorImage();
  // count: the reader's count, carried on from the register span.
  void ReadIndicatorSpans(std::size_t& count);
  void ReadPlannedRecords(std::size_t& count);
  // Reads the spans into the record area; false once the read failed or
  // was cancelled.
  bool ReadSpans(const std::vector<RecordSpan>& spans, std::size_t& count);
  // The bytes a read command plans to fetch, as far as known at its start.
  std::uint64_t PlannedReadBytes(WorkerCommand command) const;
  void WriteConfigCommand();
  void WriteSerialCommand();
  // Ends a cancelled write with the count of windows that reached the device.
  void StopWrite(std::size_t written, std::size_t planned);
  // Ends a failed span write with `general` and the device's reason, if any.
  void FailWrite(const std::string& general);
  void ShowStatus();

  TimingProfile timing_;
  WorkerState state_;
  std::unique_ptr<TraceFile> trace_;
  std::unique_ptr<LinkSession> link_;
  std::unique_ptr<ReplyReader> reader_;
  std::unique_ptr<RequestGate> gate_;
  std::unique_ptr<BlockReader> blocks_;
  std::unique_ptr<SpanWriter> writer_;
  std::vector<std::uint8_t> staging_;
  std::unique_ptr<PrefixByteSum> stagingSum_;
  std::unique_ptr<OperationProgress> progress_;

  CommandRecord record_;  // written only while suspended
  std::atomic<std::int8_t> indicatorModeLeft_{-1};
  std::function<void(const std::string&)> statusSink_;

  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  std::atomic<bool> suspended_{true};
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vudero
