#include "link/link_session.h"

#include <chrono>
#include <thread>

#include "link/port_names.h"
#include "link/trace_file.h"

namespace vudero {

LinkSession::LinkSession(WorkerState& state, const TimingProfile& timing, TraceFile& trace)
    : state_(state), timing_(timing), trace_(trace) {}

void LinkSession::Pause(std::int32_t ms) const {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool LinkSession::IsOpen() const { return state_.Target.IsTcp() ? tcp_ != nullptr : serial_.IsOpen(); }

int LinkSession::OpenLink() {
  tcp_.reset();
  if (state_.Target.IsTcp()) return ConnectTcp();
  return OpenSerial();
}

int LinkSession::OpenSerial() {
  serial_.Close();
  Pause(timing_.reopenPauseMs);
  const SerialLine& line = std::get<SerialLine>(state_.Target.line);
  switch (serial_.Open(PortDevicePath(line.port), line.baud)) {
    case SerialOpenError::CannotOpen: return FailOpen("Невозможно открыть " + line.port);
    case SerialOpenError::CannotReadSettings: return FailOpen("Ошибка чтения параметров порта");
    case SerialOpenError::CannotApplySettings: return FailOpen("Ошибка записи параметров порта");
    case SerialOpenError::CannotSetTimeouts: return FailOpen("Ошибка задания тайм-аутов");
    case SerialOpenError::None: break;
  }
  state_.WaitBudget = timing_.directWaitBudget;
  if (!state_.Target.DialsModem()) {
    serial_.Purge();
    return 0;
  }
  if (DialModem() != ExchangeResult::Ok) return FailOpen(state_.Message.Get());
  state_.WaitBudget = timing_.modemConnectedWaitBudget;
  serial_.Purge();
  return 0;
}

int LinkSession::FailOpen(const std::string& message) {
  state_.Message.Set(message);
  if (state_.ShowStatus) state_.ShowStatus();
  serial_.Close();
  state_.Result = ExchangeResult::LinkFailed;
  return CodeOf(ExchangeResult::LinkFailed);
}

int LinkSession::ConnectTcp() {
  tcp_ = std::make_unique<TcpTransport>(timing_.tcpSendTimeoutMs);
  const TcpPeer& peer = std::get<TcpPeer>(state_.Target.line);
  if (tcp_->Connect(peer.host, peer.port)) return 0;
  state_.Message.Set("Невозможно установить соединение");
  tcp_.reset();
  state_.Result = ExchangeResult::LinkFailed;
  return -1;
}

void LinkSession::CloseLink() {
  if (state_.Target.IsTcp()) {
    tcp_.reset();
    return;
  }
  serial_.SetRts(false);
  serial_.SetDtr(false);
  if (state_.Target.DialsModem()) {
    // Hang up: guard time, escape to command mode, guard time, on hook.
    Pause(timing_.modemGuardMs);
    SendText("+++");
    Pause(timing_.modemGuardMs);
    SendText("ATH\r");
  }
  serial_.Close();
}

void LinkSession::SendBytes(const std::uint8_t* bytes, std::size_t count) {
  if (!state_.Target.IsTcp()) {
    serial_.Send(bytes, count);
  } else if (tcp_) {
    Pause(timing_.tcpSendPauseMs);
    if (!tcp_->Send(bytes, count)) {
      Pause(timing_.tcpSendPauseMs);
      tcp_->Send(bytes, count);
    }
  }
  for (std::size_t i = 0; i < count; ++i) trace_.Sent(bytes[i]);
}

void LinkSession::SendText(const std::string& text) {
  SendBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool LinkSession::ReceiveByte(std::uint8_t& byte) {
  bool received = false;
  if (!state_.Target.IsTcp()) {
    received = serial_.ReceiveByte(byte, timing_.serialReadTimeoutMs);
  } else if (tcp_) {
    const std::int32_t tries = state_.RecvRepeats;
    for (std::int32_t i = 0; i < tries && !received; ++i) {
      received = tcp_->ReceiveByte(byte, 0);
      if (!received) tcp_->WaitReadable(state_.PauseMs);
    }
  }
  if (received) trace_.Received(byte);
  return received;
}

void LinkSession::PollPause() {
  if (state_.Target.IsTcp()) {
    if (tcp_) tcp_->WaitReadable(timing_.tcpPollPauseMs);
  } else {
    serial_.WaitReadable(timing_.serialPollPauseMs);
  }
}

}  // namespace vudero
