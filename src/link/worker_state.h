#pragma once
// The worker's fields that the link, the reply reader, the block reader and
// the command procedures share. Values the UI thread touches while the
// worker runs are atomics; the rest is written only while it is suspended.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace vudero {

// WorkerCommand codes; the main window dispatches on them.
inline constexpr std::int32_t kReadCurrent = 1, kReadArchive = 3, kWriteConfig = 4, kWriteSerial = 6,
                              kReadIndicator = 13, kReadIndicatorArchive = 14;
inline constexpr std::int32_t kServiceCommandFirst = 8, kServiceCommandLast = 12,
                              kServiceCommandExtra = 261;

// ExchangeResult codes.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultCancelled = -1;
inline constexpr std::int32_t kResultLinkFailed = -2;
inline constexpr std::int32_t kResultReadFailed = 1;
inline constexpr std::int32_t kResultBadCrc = 2;
inline constexpr std::int32_t kResultWriteFailed = 3;
inline constexpr std::int32_t kResultWriteLength = 11;
inline constexpr std::int32_t kResultWriteCrc = 12;
inline constexpr std::int32_t kResultModemSilent = 15;
inline constexpr std::int32_t kResultDialFailed = 16;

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
  std::atomic<std::int32_t> Command{0};
  std::atomic<std::int32_t> Result{0};
  SharedText Message;
  std::atomic<std::int32_t> NetAddress{0};
  std::atomic<std::int32_t> ErrorCount{0};
  std::atomic<std::int32_t> Latency{0};
  std::atomic<std::int32_t> WaitBudget{100};
  std::atomic<std::int32_t> RecvRepeats{1};
  std::atomic<std::int32_t> AttemptCount{15};
  std::atomic<std::int32_t> PauseMs{100};
  std::atomic<bool> WriteAll{false};

  std::atomic<std::uint8_t> OwnProgress{0};
  std::atomic<std::atomic<std::uint8_t>*> ProgressByte{&OwnProgress};

  // Link fields, set by the start operations while the worker is suspended.
  bool TcpMode = false;
  std::string PortName;
  std::int32_t BaudRate = 9600;
  std::string PhoneNumber;
  std::string HostAddress;
  std::int32_t TcpPort = 0;

  // Runs the status caption routine and returns when it is done.
  std::function<void()> ShowStatus;

  void SetProgress(std::uint8_t value) { ProgressByte.load()->store(value); }
  std::uint8_t Progress() const { return ProgressByte.load()->load(); }
  void Fail(std::int32_t result, std::string message) {
    Message.Set(std::move(message));
    Result = result;
  }
  bool Cancelled() const { return Command.load() == 0; }
};

}  // namespace vudero
