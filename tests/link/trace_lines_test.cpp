// SPDX-License-Identifier: Apache-2.0
// The trace holds the lines its format defines: a summary for each read
// call, none for discarding stale input, one for a write's reply, and the
// count a read carries from one span to the next.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/frames.h"
#include "link/trace_file.h"
#include "memory_device.h"
#include "timed_line.h"
#include "worker_rig.h"

namespace vudero::testing {
namespace {

// The summary lines of a trace, in order.
std::vector<std::string> Summaries(const std::string& trace) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end = trace.find('\n'); end != std::string::npos; from = end + 1, end = trace.find('\n', from)) {
    const std::string line = trace.substr(from, end - from);
    if (line.find(" CSUM=") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::string Summary(std::size_t count, std::size_t limit, std::uint8_t invertedSum) {
  char text[48];
  std::snprintf(text, sizeof text, "%zu %zu CSUM=%02X", count, limit, invertedSum);
  return text;
}

// "count limit" of each summary, without the checksums.
std::vector<std::string> Counts(const std::vector<std::string>& summaries) {
  std::vector<std::string> counts;
  for (const std::string& s : summaries) counts.push_back(s.substr(0, s.find(" CSUM=")));
  return counts;
}

struct TimedWorker {
  explicit TimedWorker(TimedDevice& device) : rig("trace-lines", TimingProfile::Default()) {
    rig.worker->SetPauseMs(100);
    rig.worker->SetLineFactory(device.Lines(TimingProfile::Default()));
  }
  WorkerRig rig;
};

TEST(TraceLines, ARetryAddsTheSummariesOfItsReadCallsAndNothingForTheDiscard) {
  MemoryDevice memory(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 71));
  TimedDevice device([&](const Bytes& frame, int request) {
    Bytes reply = memory.Answer(frame);
    if (request == 0) {
      reply.back() ^= 0x01;  // a bad CRC, and a stray byte after it
      reply.push_back(0x00);
    }
    return TimedAnswer{reply};
  });
  TimedWorker timed(device);
  ASSERT_TRUE(timed.rig.RunSerial(WorkerCommand::ReadCurrent, "ttyS0"));
  ASSERT_EQ(timed.rig.worker->GetResult(), ExchangeResult::Ok) << timed.rig.worker->GetMessage();
  const std::vector<std::string> attempt{"1 1", "3 3", "1125 1125", "1127 1127", "1127 1"};
  std::vector<std::string> want{"0 65536"};
  want.insert(want.end(), attempt.begin(), attempt.end());
  want.insert(want.end(), attempt.begin(), attempt.end());
  EXPECT_EQ(Counts(Summaries(timed.rig.Trace())), want);
}

TEST(TraceLines, AWriteReplyHasOneSummary) {
  MemoryDevice memory(WorkerRig::kAddress, Bytes(kConfigSize, 0));
  TimedDevice device([&](const Bytes& frame, int) { return TimedAnswer{memory.Answer(frame)}; });
  TimedWorker timed(device);
  timed.rig.images.configImage[488] = 0x44;
  ASSERT_TRUE(timed.rig.RunSerial(WorkerCommand::WriteSerial, "ttyS0"));
  ASSERT_EQ(timed.rig.worker->GetResult(), ExchangeResult::Ok) << timed.rig.worker->GetMessage();
  const auto reply = BuildWriteReply(WorkerRig::kAddress, 315, 2);
  EXPECT_EQ(Summaries(timed.rig.Trace()),
            std::vector<std::string>{Summary(8, 8, TraceFile::InvertedSum(reply.data(), reply.size()))});
}

// The indicator's record spans start with the drain of pending input, whose
// count is the one the register span left: 32 400 + 368 + 5.
TEST(TraceLines, TheFirstSpanCarriesTheCountOfTheRegisterSpan) {
  const Bytes head = MemoryDevice::Pattern(kIndicatorHeadSize, 72);
  MemoryDevice memory(WorkerRig::kAddress, head, MemoryDevice::Records(40, 73));
  TimedDevice device([&](const Bytes& frame, int) { return TimedAnswer{memory.Answer(frame)}; });
  TimedWorker timed(device);
  timed.rig.plan = [](std::span<const std::uint8_t>) { return std::vector<RecordSpan>{{0, 20}}; };
  ASSERT_TRUE(timed.rig.RunSerial(WorkerCommand::ReadIndicatorArchive, "ttyS0", "", 9600,
                                  timed.rig.images.indicatorArchiveBuffer));
  ASSERT_EQ(timed.rig.worker->GetResult(), ExchangeResult::Ok) << timed.rig.worker->GetMessage();

  // The staging buffer as the register span leaves it: each reply at its
  // block's start, the last reply's first byte also at 0 with the zero that
  // ends the received text after it.
  Bytes staging(kIndicatorHeadSize + 5);
  for (std::size_t start = 0; start < kIndicatorHeadSize; start += 1800) {
    const std::size_t length = std::min<std::size_t>(1800, kIndicatorHeadSize - start);
    const auto request = BuildRegisterReadRequest(WorkerRig::kAddress, static_cast<std::uint32_t>(start),
                                                  static_cast<std::uint32_t>(length));
    const Bytes reply = memory.Answer(Bytes(request.begin(), request.end()));
    std::copy(reply.begin(), reply.end(), staging.begin() + static_cast<std::ptrdiff_t>(start));
    staging[0] = reply[0];
    staging[1] = 0;
  }
  const std::vector<std::string> summaries = Summaries(timed.rig.Trace());
  ASSERT_EQ(summaries.size(), 1u + 19u * 5u + 1u + 5u);
  EXPECT_EQ(summaries[1 + 19 * 5], Summary(32773, 65536, TraceFile::InvertedSum(staging.data(), 32773)));
}

// A write whose reply comes late must not take the next write's place: the
// second window's refusal is reported, not hidden behind the first's late
// confirmation.
TEST(LateWriteReply, NeverConfirmsTheNextWindow) {
  MemoryDevice memory(WorkerRig::kAddress, Bytes(kConfigSize, 0));
  TimedDevice device([&](const Bytes& frame, int request) {
    if (request == 0) return TimedAnswer{memory.Answer(frame), std::chrono::seconds(25)};
    Bytes refusal{WorkerRig::kAddress, kFunctionRegisterWrite | kExceptionFlag, 2, 0, 0};
    AppendCrc(refusal.data(), 3);
    return TimedAnswer{refusal};
  });
  TimedWorker timed(device);
  auto& images = timed.rig.images;
  images.configImage[3] = 1;   // the first window
  images.configImage[40] = 1;  // the third
  ASSERT_TRUE(timed.rig.RunSerial(WorkerCommand::WriteConfig, "ttyS0"));
  EXPECT_EQ(timed.rig.worker->GetResult(), ExchangeResult::WriteFailed);
  EXPECT_EQ(timed.rig.worker->GetMessage(), "Ошибка записи конфигурации! Прибор ответил кодом ошибки 2");
  EXPECT_EQ(timed.rig.worker->ErrorCount(), 2);
  EXPECT_EQ(device.Frames().size(), 2u);
}

}  // namespace
}  // namespace vudero::testing
