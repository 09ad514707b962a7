// SPDX-License-Identifier: Apache-2.0
// The block reader against any byte stream a line can bring.
// Input: 8 header bytes, then bursts of [length low, length high, bytes...],
// one released per request sent.
//   0: bit 0 register read (else packed records), bit 1 TCP (attempts from
//      bits 2-4), bit 5 cancel once the reader has received header[1] bytes
//   2-3: first position (records: in records), 4-5: span length,
//   6: block (registers: 8..2048 bytes in steps of 8, records: 1..20 records), 7: address

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "link/block_reader.h"
#include "link/byte_sum.h"
#include "link/link_session.h"
#include "link/operation_progress.h"
#include "link/reply_reader.h"
#include "link/request_gate.h"
#include "link/timing_profile.h"
#include "link/trace_file.h"
#include "scripted_line.h"

namespace {

using namespace vudero;

constexpr std::size_t kHeader = 8;
// Well past a whole block of either kind; small enough to stay fast.
constexpr std::size_t kFuzzStaging = 1 << 16;

std::vector<std::vector<std::uint8_t>> Bursts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::vector<std::uint8_t>> bursts;
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::size_t length = std::min<std::size_t>(data[i] | (data[i + 1] << 8), size - i - 2);
    bursts.emplace_back(data + i + 2, data + i + 2 + length);
    i += 2 + length;
  }
  return bursts;
}

// Cancels the operation once `after` bytes have arrived, as the window's
// stop does from the other thread.
class CancellingLine : public fuzz::ScriptedLine {
 public:
  CancellingLine(std::vector<std::vector<std::uint8_t>> bursts, WorkerState& state, int after)
      : ScriptedLine(std::move(bursts)), state_(state), left_(after) {}
  bool ReceiveReplyByte(std::uint8_t& byte, int tries, int pauseMs) override {
    if (left_ >= 0 && left_-- == 0) state_.command = WorkerCommand::None;
    return ScriptedLine::ReceiveReplyByte(byte, tries, pauseMs);
  }

 private:
  WorkerState& state_;
  int left_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  static std::vector<std::uint8_t> staging(kFuzzStaging);
  static std::vector<std::uint8_t> destination(kFuzzStaging);
  static TraceFile trace("/dev/null");

  const std::uint8_t flags = data[0];
  const bool registerRead = flags & 1;
  const bool tcp = flags & 2;
  const int cancelAfter = (flags & 0x20) ? data[1] : -1;
  std::int64_t from = data[2] | (data[3] << 8);
  const std::int64_t length = data[4] | (data[5] << 8);
  std::int64_t block = registerRead ? 8 * (1 + data[6]) : std::int64_t{1 + data[6] % 20} * kPackedRecordSize;
  if (!registerRead) from *= static_cast<std::int64_t>(kPackedRecordSize);

  WorkerState state;
  state.command = WorkerCommand::ReadArchive;
  state.target.netAddress = data[7];
  if (tcp) state.target.line = TcpPeer{"fuzz", 1};
  state.attemptCount = 1 + ((flags >> 2) & 7);
  state.pauseMs = 0;

  TimingProfile timing = TimingProfile::Fast();
  timing.reopenPauseMs = 0;
  LinkSession link(state, timing, trace);
  PrefixByteSum stagingSum(staging);
  ReplyReader reader(state, link, trace, stagingSum);
  link.AttachReader(reader);
  link.AdoptTransport(std::make_unique<CancellingLine>(Bursts(data + kHeader, size - kHeader), state, cancelAfter));

  RequestGate gate(state, link);
  OperationProgress progress(state);
  progress.Begin(static_cast<std::uint64_t>(length));
  BlockReader blocks(state, link, reader, gate, staging, stagingSum, progress);
  std::size_t count = 0;
  blocks.ReadBlocks(
      {.destination = destination, .registerRead = registerRead, .from = from, .to = from + length, .block = block},
      count);
  return 0;
}
