// SPDX-License-Identifier: Apache-2.0
#include "link/register_probe.h"

#include <chrono>

#include "link/frames.h"
#include "link/link_messages.h"
#include "link/serial_transport.h"
#include "link/tcp_transport.h"
#include "link/timing_profile.h"

namespace vudero {
namespace {

using Clock = std::chrono::steady_clock;

// Short waits: the probe bounds the whole reply itself.
constexpr int kSerialReadMs = 20;
constexpr int kPollMs = 5;
constexpr int kTcpSendTimeoutMs = 100;
// The TCP connect wait is the one a default TimingProfile uses, so the probe waits as long as a
// normal link does for a connection.
constexpr int kTcpConnectWaitMs = TimingProfile{}.tcpConnectWaitMs;

// Milliseconds left until deadline. Once it has passed this is 0 rather than negative, so the last
// ReceiveByte only looks at what is already waiting.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// If the variant does not hold a SerialLine it holds a TcpPeer. On either failure transport_ keeps
// what it held before, and the returned text says why.
std::string RegisterProbe::Open(const std::variant<SerialLine, TcpPeer>& line) {
  if (const auto* serial = std::get_if<SerialLine>(&line)) {
    auto port = std::make_unique<SerialTransport>(kSerialReadMs, kPollMs);
    const SerialOpenError opened = port->Open(serial->port, serial->baud);
    if (opened != SerialOpenError::None) return SerialOpenMessage(serial->port, opened, port->OpenErrno());
    transport_ = std::move(port);
    return {};
  }
  const auto& peer = std::get<TcpPeer>(line);
  auto socket = std::make_unique<TcpTransport>(kTcpSendTimeoutMs, 0, kPollMs, kTcpConnectWaitMs);
  if (!socket->Connect(peer.host, peer.port)) {
    return TcpConnectFailure(peer.host, peer.port, socket->ConnectErrno(), socket->ResolveError());
  }
  transport_ = std::move(socket);
  return {};
}

ProbeReply RegisterProbe::ReadRegisters(std::uint8_t address, std::uint32_t startByte, std::uint32_t lengthBytes,
                                        int timeoutMs) {
  ProbeReply reply;
  if (!transport_ || !transport_->IsOpen()) return reply;
  // A late answer to the previous address must not count for this one.
  transport_->Purge();
  const auto request = BuildRegisterReadRequest(address, startByte, lengthBytes);
  transport_->Send(request.data(), request.size());

  const std::size_t expected = lengthBytes + kReplyOverhead;
  std::vector<std::uint8_t> frame;
  // One deadline covers the whole reply, not each byte. Every ReceiveByte gets only the time that
  // remains, so a slow trickle of bytes cannot stretch the probe past timeoutMs.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::uint8_t byte = 0;
  while (frame.size() < expected) {
    // Once the second byte carries the exception flag, the reply is the short exception form.
    // Stopping at its size avoids waiting out the deadline for bytes that will never come.
    const bool exception = frame.size() >= 2 && (frame[1] & kExceptionFlag) != 0;
    if (exception && frame.size() == kExceptionReplySize) break;
    if (!transport_->ReceiveByte(byte, MsLeft(deadline))) break;
    frame.push_back(byte);
  }
  // No byte arrived before the deadline, so the outcome stays at its default, Silent.
  if (frame.empty()) return reply;

  const bool fromThisAddress = frame[0] == address;
  // An exception to this very read from this address. exceptionCode is kept even when the CRC
  // fails, but the outcome then becomes BadCrc.
  if (fromThisAddress && frame.size() == kExceptionReplySize && frame[1] == (kFunctionRegisterRead | kExceptionFlag)) {
    reply.outcome = HasValidCrc(frame.data(), frame.size()) ? ProbeOutcome::Exception : ProbeOutcome::BadCrc;
    reply.exceptionCode = frame[2];
    return reply;
  }
  // The address, length and function are checked before the CRC. A frame cut short by the deadline
  // is therefore Garbled, not BadCrc.
  if (!fromThisAddress || frame.size() != expected || frame[1] != kFunctionRegisterRead) {
    reply.outcome = ProbeOutcome::Garbled;
    return reply;
  }
  if (!HasValidCrc(frame.data(), frame.size())) {
    reply.outcome = ProbeOutcome::BadCrc;
    return reply;
  }
  reply.outcome = ProbeOutcome::Answered;
  // Drops the three leading bytes and the two CRC bytes. For example, lengthBytes 4 leaves four
  // data bytes.
  reply.data.assign(frame.begin() + 3, frame.end() - 2);
  return reply;
}

}  // namespace vudero
