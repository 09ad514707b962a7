#pragma once
// The worker thread TRWClass: created suspended, it wakes for one command,
// opens the link, performs the command, closes the link, records a result
// code and a message and suspends again. The UI starts commands, cancels
// them and watches the suspended state, the progress byte and ErrorCount.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/timing_profile.h"
#include "link/worker_state.h"
#include "model/device_images.h"

namespace vudero {

// Device records [first, last).
struct RecordSpan {
  std::int32_t first;
  std::int32_t last;
  friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

using IndicatorPlanFn =
    std::function<std::vector<RecordSpan>(const std::uint8_t* indicatorImage, const ArchiveSpanSettings& span)>;


class BlockReader;
class LinkSession;
class ReplyReader;
class SpanWriter;
class TraceFile;

class TRWClass {
 public:
  explicit TRWClass(DeviceImages& images, TimingProfile timing = TimingProfile::Default(),
                    std::string tracePath = "test.txt");
  ~TRWClass();  // stops and joins the thread
  TRWClass(const TRWClass&) = delete;
  TRWClass& operator=(const TRWClass&) = delete;

  // destination must be images.ReceiveArea or images.IndicatorArchiveBuffer
  // (or a point inside them); reads never run past its end. Use the overloads
  // with destinationSize for any other buffer.
  void StartSerial(std::int32_t command, std::string port, std::int32_t netAddress, std::string phone,
                   std::int32_t baud, std::uint8_t* destination, std::atomic<std::uint8_t>* progress);
  void StartTcp(std::int32_t command, std::string host, std::int32_t tcpPort, std::int32_t netAddress,
                std::uint8_t* destination, std::atomic<std::uint8_t>* progress);
  void StartSerial(std::int32_t command, std::string port, std::int32_t netAddress, std::string phone,
                   std::int32_t baud, std::uint8_t* destination, std::size_t destinationSize,
                   std::atomic<std::uint8_t>* progress);
  void StartTcp(std::int32_t command, std::string host, std::int32_t tcpPort, std::int32_t netAddress,
                std::uint8_t* destination, std::size_t destinationSize, std::atomic<std::uint8_t>* progress);
  void CancelCommand();

  bool Suspended() const;
  bool WaitSuspended(std::chrono::milliseconds timeout) const;  // for the CLI and tests
  std::int32_t GetResult() const;
  std::string GetMessage() const;  // read it once the worker is suspended
  std::int32_t ErrorCount() const;
  std::int32_t Latency() const;
  std::int32_t Command() const;

  void SetAttemptCount(std::int32_t count);
  void SetPauseMs(std::int32_t ms);
  void SetRecvRepeats(std::int32_t repeats);
  void SetWriteAll(bool writeAll);
  std::int32_t AttemptCount() const;
  std::int32_t PauseMs() const;

  // Set the plan and the sink while the worker is suspended.
  // Command 14's spans; the default plan reads nothing.
  void SetIndicatorPlan(IndicatorPlanFn plan);
  // ShowStatus: the worker calls the sink with "VUDEro 1.62 | " + Latency +
  // " " + Message and waits until it returns.
  void SetStatusSink(std::function<void(const std::string& caption)> sink);
  // The caption ShowStatus would show now.
  std::string StatusCaption() const;

 private:
  template <typename FillLink>
  void Start(std::int32_t command, std::uint8_t* destination, std::size_t destinationSize,
             std::atomic<std::uint8_t>* progress, FillLink fillLink);
  std::size_t KnownAreaRoom(const std::uint8_t* destination) const;
  void Run();
  void Execute();
  void PerformCommand(std::int32_t command);
  void ReadCommand(std::int32_t command);
  void ReadIndicatorSpans();
  void WriteConfigCommand();
  void WriteSerialCommand();
  void ShowStatus();

  DeviceImages& images_;
  TimingProfile timing_;
  WorkerState state_;
  std::unique_ptr<TraceFile> trace_;
  std::unique_ptr<LinkSession> link_;
  std::unique_ptr<ReplyReader> reader_;
  std::unique_ptr<BlockReader> blocks_;
  std::unique_ptr<SpanWriter> writer_;
  std::vector<std::uint8_t> staging_;

  std::uint8_t* destination_ = nullptr;
  std::size_t destinationSize_ = 0;
  IndicatorPlanFn indicatorPlan_;
  std::function<void(const std::string&)> statusSink_;

  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  std::atomic<bool> suspended_{true};
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vudero
