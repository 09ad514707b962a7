// SPDX-License-Identifier: Apache-2.0
#include "cli/scan_command.h"

#include <iostream>

#include "cli/device_read.h"
#include "cli/interruption.h"
#include "model/device_identity.h"
#include "workflow/address_scan.h"

namespace vudero {
namespace {

// On TCP each address gets a fixed short wait.
constexpr int kTcpScanTimeoutMs = 150;
constexpr int kSerialScanBaseMs = 150;
// Each byte on the wire takes 11 bits: start, 8 data and 2 stop.
constexpr int kBitsPerByte = 11;  // 8N2 with the start bit

// Names each probe outcome for the per-address lines on standard error.
const char* OutcomeText(const ProbeReply& reply) {
  switch (reply.outcome) {
    case ProbeOutcome::Answered:
      return "answered";
    case ProbeOutcome::Silent:
      return "no answer";
    case ProbeOutcome::BadCrc:
      return "reply with a bad CRC";
    case ProbeOutcome::Exception:
      return "exception reply";
    case ProbeOutcome::Garbled:
      return "garbled reply";
  }
  // Reached only with a value outside the listed enumerators.
  return "";
}

}  // namespace

int DefaultScanTimeoutMs(const std::variant<SerialLine, TcpPeer>& line) {
  const auto* serial = std::get_if<SerialLine>(&line);
  if (!serial) return kTcpScanTimeoutMs;
  // Twice the time of the longest identity reply on the wire.
  const int replyBytes = static_cast<int>(IdentitySpanAt(1).length) + 5;
  // For example, a 20-byte reply at 9600 baud gives 2*20*11*1000/9600 = 45 ms after integer
  // division, so the wait is 150 + 45 = 195 ms.
  return kSerialScanBaseMs + 2 * replyBytes * kBitsPerByte * 1000 / serial->baud;
}

std::string RunScan(const ScanOptions& options) {
  RegisterProbe probe;
  if (std::string failure = probe.Open(options.line); !failure.empty()) return failure;
  // A --timeout of 0 or less takes the default for the line.
  const int timeoutMs = options.timeoutMs > 0 ? options.timeoutMs : DefaultScanTimeoutMs(options.line);
  const auto progress = [&](int address, const ProbeReply& reply) {
    // Quiet drops only the per-address lines; found devices still go to standard output.
    if (options.verbosity == Verbosity::Quiet) return;
    std::cerr << "scan: address " << address << " of " << options.first << ".." << options.last << ": "
              << OutcomeText(reply);
    if (reply.outcome == ProbeOutcome::Exception) std::cerr << " (code " << int{reply.exceptionCode} << ")";
    std::cerr << "\n";
  };
  const std::vector<FoundDevice> found =
      ScanAddresses(probe, options.first, options.last, timeoutMs, progress, [] { return StopSignal() != 0; });
  for (const FoundDevice& device : found) {
    std::cout << "address=" << device.address << " kind=" << device.identity.name
              << " serial=" << device.identity.serialNumber << " software=" << device.identity.software << "\n";
  }
  // What was found before a stop is printed all the same.
  if (StopSignal() != 0) return StoppedText();
  // An empty result counts as a failure, so a scan that finds nothing exits with a nonzero status.
  if (found.empty())
    return "no device found at addresses " + std::to_string(options.first) + ".." + std::to_string(options.last);
  return {};
}

}  // namespace vudero
