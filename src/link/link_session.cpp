// SPDX-License-Identifier: Apache-2.0
#include "link/link_session.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "link/link_messages.h"
#include "link/port_names.h"
#include "link/serial_transport.h"
#include "link/tcp_transport.h"
#include "link/trace_file.h"

namespace vudero {

// Only references are kept, so the state, timing profile and trace must outlive the session.
LinkSession::LinkSession(WorkerState& state, const TimingProfile& timing, TraceFile& trace)
    : state_(state), timing_(timing), trace_(trace) {}

namespace {

constexpr std::int64_t kBitsPerByte = 11;  // start, 8 data, 2 stop

}  // namespace

// With a transport, the pause and the clock below go through it, even for ms <= 0. Without one, a
// real sleep is used, and a non-positive ms returns at once.
void LinkSession::Pause(std::int32_t ms) const {
  if (transport_) {
    transport_->Sleep(ms);
  } else if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

LinkClock::time_point LinkSession::Now() const { return transport_ ? transport_->Now() : LinkClock::now(); }

std::int32_t LinkSession::EmptyPollMs() const {
  // TCP waits recvRepeats pauses and then the poll pause. For example, 3 × 100 + 50 = 350 ms. A
  // serial poll is one read timeout plus its pause.
  if (state_.target.IsTcp()) return state_.recvRepeats * state_.pauseMs + timing_.tcpPollPauseMs;
  return timing_.serialReadTimeoutMs + timing_.serialPollPauseMs;
}

LinkClock::duration LinkSession::WireTime(std::size_t replyBytes) const {
  std::int64_t baud = timing_.slowestLineBaud;
  if (const auto* serial = std::get_if<SerialLine>(&state_.target.line)) {
    // A direct line runs at the port's rate; a modem's call may be slower.
    if (serial->phone.empty() || serial->baud < baud) baud = serial->baud;
  }
  // This keeps a zero or negative baud from dividing by zero. As an example, 100 bytes at 9600
  // baud take 100 × 11 × 1,000,000 / 9600 = 114583 µs.
  baud = std::max<std::int64_t>(baud, 1);
  return std::chrono::microseconds(static_cast<std::int64_t>(replyBytes) * kBitsPerByte * 1'000'000 / baud);
}

bool LinkSession::IsOpen() const { return transport_ != nullptr && transport_->IsOpen(); }

std::int32_t LinkSession::FrameGapMs() const {
  const auto* serial = std::get_if<SerialLine>(&state_.target.line);
  if (serial == nullptr) return 0;
  const std::int64_t baud = std::max<std::int32_t>(serial->baud, 1);
  // Rounded up: a gap shorter than 3.5 characters would not part frames.
  return static_cast<std::int32_t>((7 * kBitsPerByte * 1000 + 2 * baud - 1) / (2 * baud));
}

int LinkSession::OpenLink() {
  // The previous transport is destroyed, and so closed, before a new one is made. A factory-made
  // line gets the direct-line budget and cannot fail here.
  transport_.reset();
  if (lineFactory_) {
    transport_ = lineFactory_(state_.target);
    state_.waitBudget = timing_.directWaitBudget;
    return 0;
  }
  // ConnectTcp reports failure as -1 directly, not through CodeOf.
  if (state_.target.IsTcp()) return ConnectTcp();
  return OpenSerial();
}

int LinkSession::OpenSerial() {
  Pause(timing_.reopenPauseMs);
  const SerialLine& line = std::get<SerialLine>(state_.target.line);
  auto serial = std::make_unique<SerialTransport>(timing_.serialReadTimeoutMs, timing_.serialPollPauseMs);
  const SerialOpenError opened = serial->Open(PortDevicePath(line.port), line.baud);
  // The failed SerialTransport is still stored as transport_, so FailOpen has a transport to
  // Close.
  const int openErrno = serial->OpenErrno();
  transport_ = std::move(serial);
  if (opened != SerialOpenError::None) return FailOpen(SerialOpenMessage(line.port, opened, openErrno));
  state_.waitBudget = timing_.directWaitBudget;
  if (!state_.target.DialsModem()) {
    transport_->Purge();
    return 0;
  }
  // DialModem has already put its failure text in the message. FailOpen only shows it again and
  // closes the port.
  if (DialModem() != ExchangeResult::Ok) return FailOpen(state_.message.Get());
  state_.waitBudget = timing_.modemConnectedWaitBudget;
  transport_->Purge();
  return 0;
}

// FailOpen needs transport_ to be set. The message is stored before showStatus so that the status
// shows the new text.
int LinkSession::FailOpen(const std::string& message) {
  state_.message.Set(message);
  if (state_.showStatus) state_.showStatus();
  transport_->Close();
  state_.result = ExchangeResult::LinkFailed;
  return CodeOf(ExchangeResult::LinkFailed);
}

// On failure the unconnected TcpTransport is discarded and transport_ keeps what it held. Unlike
// FailOpen, no status callback runs.
int LinkSession::ConnectTcp() {
  const TcpPeer& peer = std::get<TcpPeer>(state_.target.line);
  auto tcp = std::make_unique<TcpTransport>(timing_.tcpSendTimeoutMs, timing_.tcpSendPauseMs, timing_.tcpPollPauseMs,
                                            timing_.tcpConnectWaitMs);
  if (tcp->Connect(peer.host, peer.port)) {
    transport_ = std::move(tcp);
    return 0;
  }
  state_.message.Set(TcpConnectFailure(peer.host, peer.port, tcp->ConnectErrno(), tcp->ResolveError()));
  state_.result = ExchangeResult::LinkFailed;
  return -1;
}

void LinkSession::CloseLink() {
  if (transport_) {
    // RTS and DTR are dropped before the hang-up strings and before the transport is released.
    transport_->SetRts(false);
    transport_->SetDtr(false);
  }
  if (state_.target.DialsModem()) {
    // Hang up: guard time, escape to command mode, guard time, on hook. The
    // strings go to the trace even when the dial failed.
    Pause(timing_.modemGuardMs);
    SendText("+++");
    Pause(timing_.modemGuardMs);
    SendText("ATH\r");
  }
  // Releasing the transport closes the line. Later sends only count and trace their bytes.
  transport_.reset();
}

void LinkSession::SendBytes(const std::uint8_t* bytes, std::size_t count) {
  PauseBeforeFrame();
  SendAfterPause(bytes, count);
}

void LinkSession::PauseBeforeFrame() {
  if (transport_) transport_->PauseBeforeFrame();
}

void LinkSession::SendAfterPause(const std::uint8_t* bytes, std::size_t count) {
  if (transport_) transport_->SendFrame(bytes, count);
  // The bytes are counted and traced even with no transport, so the trace shows what was meant to
  // be sent.
  state_.bytesMoved.fetch_add(count, std::memory_order_relaxed);
  trace_.SentFrame(bytes, count);
}

void LinkSession::SendText(const std::string& text) {
  SendBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool LinkSession::ReceiveByte(std::uint8_t& byte) {
  // ReceiveReplyByte retries up to recvRepeats times, pauseMs apart, using the current values in
  // the worker state.
  const bool received = transport_ != nullptr && transport_->ReceiveReplyByte(byte, state_.recvRepeats, state_.pauseMs);
  if (received) Received(byte);
  return received;
}

bool LinkSession::ReceivePendingByte(std::uint8_t& byte) {
  // A zero wait returns only a byte that has already arrived.
  const bool received = transport_ != nullptr && transport_->ReceiveByte(byte, 0);
  if (received) Received(byte);
  return received;
}

void LinkSession::Received(std::uint8_t byte) {
  // This runs only after a successful receive, so transport_ is set here. The time comes from the
  // same clock as Now().
  lastInputAt_ = transport_->Now();
  state_.bytesMoved.fetch_add(1, std::memory_order_relaxed);
  trace_.Received(byte);
}

void LinkSession::PollPause() {
  if (transport_) transport_->PollPause();
  // Nothing is arriving: a good moment to put what came on disk.
  trace_.Idle();
}

void LinkSession::WaitForInput(std::int32_t ms) {
  if (transport_) transport_->WaitReadable(ms);
}

}  // namespace vudero
