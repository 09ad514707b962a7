// The worker's thread, its start and cancel operations and its status.

#include "link/worker.h"

#include "link/block_reader.h"
#include "link/link_session.h"
#include "link/reply_reader.h"
#include "link/span_writer.h"
#include "link/trace_file.h"
#include "version/program_version.h"

namespace vudero {

TRWClass::TRWClass(DeviceImages& images, TimingProfile timing, std::string tracePath)
    : images_(images),
      timing_(timing),
      trace_(std::make_unique<TraceFile>(tracePath)),
      link_(std::make_unique<LinkSession>(state_, timing_, *trace_)),
      reader_(std::make_unique<ReplyReader>(state_, *link_, *trace_)),
      staging_(kStagingSize, 0) {
  link_->AttachReader(*reader_);
  blocks_ = std::make_unique<BlockReader>(state_, *link_, *reader_, staging_);
  writer_ = std::make_unique<SpanWriter>(state_, *link_, *reader_);
  state_.WaitBudget = timing_.directWaitBudget;
  state_.ShowStatus = [this] { ShowStatus(); };
  thread_ = std::thread([this] { Run(); });
}

TRWClass::~TRWClass() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    state_.Command = 0;
  }
  wake_.notify_all();
  thread_.join();
}

void TRWClass::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !suspended_; });
    if (stopping_) return;
    lock.unlock();
    Execute();
    lock.lock();
    suspended_ = true;
    wake_.notify_all();
  }
}

std::size_t TRWClass::KnownAreaRoom(const std::uint8_t* destination) const {
  const auto roomIn = [destination](const std::vector<std::uint8_t>& area) -> std::size_t {
    const std::uint8_t* begin = area.data();
    if (destination < begin || destination > begin + area.size()) return 0;
    return static_cast<std::size_t>(begin + area.size() - destination);
  };
  if (destination == nullptr) return 0;
  if (std::size_t room = roomIn(images_.ReceiveArea)) return room;
  return roomIn(images_.IndicatorArchiveBuffer);
}

template <typename FillLink>
void TRWClass::Start(std::int32_t command, std::uint8_t* destination, std::size_t destinationSize,
                     std::atomic<std::uint8_t>* progress, FillLink fillLink) {
  {
    std::lock_guard lock(mutex_);
    if (!suspended_) {
      CancelCommand();
      return;
    }
    state_.Command = command;
    destination_ = destination;
    destinationSize_ = destinationSize;
    state_.ProgressByte = progress != nullptr ? progress : &state_.OwnProgress;
    fillLink();
    state_.Result = kResultOk;
    state_.Message.Set("");
    suspended_ = false;
  }
  wake_.notify_all();
}

void TRWClass::StartSerial(std::int32_t command, std::string port, std::int32_t netAddress, std::string phone,
                           std::int32_t baud, std::uint8_t* destination, std::size_t destinationSize,
                           std::atomic<std::uint8_t>* progress) {
  Start(command, destination, destinationSize, progress, [&] {
    state_.TcpMode = false;
    state_.PortName = std::move(port);
    state_.PhoneNumber = std::move(phone);
    state_.NetAddress = netAddress;
    state_.BaudRate = baud;
  });
}

void TRWClass::StartTcp(std::int32_t command, std::string host, std::int32_t tcpPort, std::int32_t netAddress,
                        std::uint8_t* destination, std::size_t destinationSize,
                        std::atomic<std::uint8_t>* progress) {
  Start(command, destination, destinationSize, progress, [&] {
    state_.TcpMode = true;
    state_.TcpPort = tcpPort;
    state_.HostAddress = std::move(host);
    state_.NetAddress = netAddress;
    state_.PhoneNumber.clear();
  });
}

void TRWClass::StartSerial(std::int32_t command, std::string port, std::int32_t netAddress, std::string phone,
                           std::int32_t baud, std::uint8_t* destination, std::atomic<std::uint8_t>* progress) {
  StartSerial(command, std::move(port), netAddress, std::move(phone), baud, destination,
              KnownAreaRoom(destination), progress);
}

void TRWClass::StartTcp(std::int32_t command, std::string host, std::int32_t tcpPort, std::int32_t netAddress,
                        std::uint8_t* destination, std::atomic<std::uint8_t>* progress) {
  StartTcp(command, std::move(host), tcpPort, netAddress, destination, KnownAreaRoom(destination), progress);
}

void TRWClass::CancelCommand() { state_.Command = 0; }

bool TRWClass::Suspended() const { return suspended_; }

bool TRWClass::WaitSuspended(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, timeout, [this] { return suspended_.load(); });
}

std::int32_t TRWClass::GetResult() const { return state_.Result; }
std::string TRWClass::GetMessage() const { return state_.Message.Get(); }
std::int32_t TRWClass::ErrorCount() const { return state_.ErrorCount; }
std::int32_t TRWClass::Latency() const { return state_.Latency; }
std::int32_t TRWClass::Command() const { return state_.Command; }

void TRWClass::SetAttemptCount(std::int32_t count) { state_.AttemptCount = count; }
void TRWClass::SetPauseMs(std::int32_t ms) { state_.PauseMs = ms; }
void TRWClass::SetRecvRepeats(std::int32_t repeats) { state_.RecvRepeats = repeats; }
void TRWClass::SetWriteAll(bool writeAll) { state_.WriteAll = writeAll; }
std::int32_t TRWClass::AttemptCount() const { return state_.AttemptCount; }
std::int32_t TRWClass::PauseMs() const { return state_.PauseMs; }

void TRWClass::SetIndicatorPlan(IndicatorPlanFn plan) {
  std::lock_guard lock(mutex_);
  indicatorPlan_ = std::move(plan);
}

void TRWClass::SetStatusSink(std::function<void(const std::string& caption)> sink) {
  std::lock_guard lock(mutex_);
  statusSink_ = std::move(sink);
}

std::string TRWClass::StatusCaption() const {
  return std::string("VUDEro ") + kProgramVersion + " | " + std::to_string(state_.Latency.load()) + " " +
         state_.Message.Get();
}

void TRWClass::ShowStatus() {
  if (statusSink_) statusSink_(StatusCaption());
}

}  // namespace vudero
