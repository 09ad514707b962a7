// SPDX-License-Identifier: Apache-2.0
// Replies that come late, from elsewhere, in drips or among noise, on a line
// with a clock of its own: the program's real timing (waits of 11 and 22 s)
// runs in no time and alike on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "link/frames.h"
#include "memory_device.h"
#include "timed_line.h"
#include "worker_rig.h"

namespace vudero::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

enum class Line { Serial, Tcp };

const char* LineName(Line line) { return line == Line::Tcp ? "tcp" : "serial"; }

// The worker with the default timing, over lines to `device`.
struct TimedRig {
  TimedRig(TimedDevice& device, const std::string& name, TraceLimits limits = {})
      : rig(name, TimingProfile::Default(), limits) {
    rig.worker->SetPauseMs(100);
    rig.worker->SetAttemptCount(5);
    rig.worker->SetLineFactory(device.Lines(TimingProfile::Default()));
  }
  bool Run(Line line, WorkerCommand command, std::span<std::uint8_t> destination = {}) {
    return line == Line::Tcp ? rig.RunTcp(command, 10001, destination)
                             : rig.RunSerial(command, "ttyS0", "", 9600, destination);
  }
  WorkerRig rig;
};

// The reply wait of each line with the default timing: 100 polls of 220 ms
// (serial) or 110 ms (TCP, 100 ms pause).
milliseconds ReplyWait(Line line) { return line == Line::Tcp ? milliseconds(11000) : milliseconds(22000); }

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

template <class It>
bool Same(It from, It to, const Bytes& want, std::size_t at = 0) {
  return std::equal(from, to, want.begin() + static_cast<std::ptrdiff_t>(at));
}

struct LateCase {
  Line line;
  int lateRequest;  // the request (0-based) whose reply comes later than the wait
};

class LateReply : public ::testing::TestWithParam<LateCase> {};

// The late reply to the first attempt comes while the retry waits, and the
// retry's own reply follows it: neither may be taken for the next block.
TEST_P(LateReply, HeatMeterArchiveKeepsEveryBlockInItsPlace) {
  const LateCase c = GetParam();
  constexpr std::size_t kRecords = 2730;
  MemoryDevice memory(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 11), MemoryDevice::Records(kRecords, 12));
  bool delayed = false;
  TimedDevice device([&](const Bytes& frame, int request) {
    TimedAnswer answer{memory.Answer(frame)};
    if (request == c.lateRequest && !delayed) {
      delayed = true;
      answer.after = ReplyWait(c.line) + seconds(2);
    }
    return answer;
  });
  TimedRig timed(device, "late-archive");
  ASSERT_TRUE(timed.Run(c.line, WorkerCommand::ReadArchive));
  ASSERT_EQ(timed.rig.worker->GetResult(), ExchangeResult::Ok) << timed.rig.worker->GetMessage();
  const auto& area = timed.rig.images.receiveArea;
  EXPECT_TRUE(Same(area.begin(), area.begin() + kConfigSize, memory.Memory()));
  const Bytes records = MemoryDevice::Records(kRecords, 12);
  for (std::size_t block = 0; block < 137; ++block) {
    const std::size_t from = block * 1920;
    const std::size_t to = std::min(from + 1920, kRecords * 96);
    ASSERT_TRUE(Same(area.begin() + kHeatArchiveOffset + from, area.begin() + kHeatArchiveOffset + to, records, from))
        << "record block " << block;
  }
  // The late block was asked twice, every other once.
  EXPECT_EQ(device.Frames().size(), 1u + 137u + 1u);
}

TEST_P(LateReply, IndicatorBlocksAndSpansKeepTheirPlaces) {
  const LateCase c = GetParam();
  const Bytes head = MemoryDevice::Pattern(kIndicatorHeadSize, 21);
  const Bytes records = MemoryDevice::Records(400, 22);
  MemoryDevice memory(WorkerRig::kAddress, head, records);
  // One register block of the head and, after its retry, one record block.
  const int lateHead = c.lateRequest % 19;
  const int lateRecords = 20 + c.lateRequest % 7;
  TimedDevice device([&](const Bytes& frame, int request) {
    TimedAnswer answer{memory.Answer(frame)};
    if (request == lateHead || request == lateRecords) answer.after = ReplyWait(c.line) + seconds(2);
    return answer;
  });
  TimedRig timed(device, "late-indicator");
  timed.rig.plan = [](std::span<const std::uint8_t>) {
    return std::vector<RecordSpan>{{0, 100}, {150, 190}, {300, 345}};
  };
  auto& buffer = timed.rig.images.indicatorArchiveBuffer;
  ASSERT_TRUE(timed.Run(c.line, WorkerCommand::ReadIndicatorArchive, buffer));
  ASSERT_EQ(timed.rig.worker->GetResult(), ExchangeResult::Ok) << timed.rig.worker->GetMessage();
  EXPECT_TRUE(Same(buffer.begin(), buffer.begin() + kIndicatorHeadSize, head));
  for (const auto& [first, last] : {std::pair{0, 100}, {150, 190}, {300, 345}}) {
    const auto at = buffer.begin() + static_cast<std::ptrdiff_t>(kIndicatorRecordsOffset);
    EXPECT_TRUE(Same(at + first * 96, at + last * 96, records, static_cast<std::size_t>(first) * 96)) << first;
  }
  EXPECT_EQ(device.Frames().size(), 19u + 5u + 2u + 3u + 2u);
}

INSTANTIATE_TEST_SUITE_P(Lines, LateReply,
                         ::testing::Values(LateCase{Line::Serial, 50}, LateCase{Line::Tcp, 50},
                                           LateCase{Line::Serial, 1}, LateCase{Line::Tcp, 0}),
                         [](const auto& info) {
                           return std::string(LineName(info.param.line)) + "Request" +
                                  std::to_string(info.param.lateRequest);
                         });

// Replies that are whole and sound but are not this request's answer.
TEST(ForeignReply, FailsTheAttemptAndNamesWhatCame) {
  MemoryDevice memory(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 31));
  const auto reframe = [](Bytes reply, int at, std::uint8_t value) {
    reply[static_cast<std::size_t>(at)] = value;
    AppendCrc(reply.data(), reply.size() - 2);
    return reply;
  };
  struct Case {
    const char* name;
    std::int32_t address;  // the request's
    int byte;              // of the reply, changed to value
    std::uint8_t value;
    ExchangeResult result;
    std::string message;
  };
  const Case cases[] = {
      {"another meter", 1, 0, 2, ExchangeResult::ReadFailed, "Ответ с адреса 2 вместо 1"},
      {"anyone answers address 0", 0, 0, 2, ExchangeResult::Ok, ""},
      {"another function", 1, 1, 0x04, ExchangeResult::ReadFailed, "Пришёл ответ на другой запрос"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimedDevice device(
        [&](const Bytes& frame, int) { return TimedAnswer{reframe(memory.Answer(frame), c.byte, c.value)}; });
    TimedRig timed(device, "foreign");
    timed.rig.worker->Start(
        timed.rig.Record(WorkerCommand::ReadCurrent, LinkTarget{SerialLine{"ttyS0", 9600, ""}, c.address}));
    ASSERT_TRUE(timed.rig.worker->WaitSuspended(WorkerRig::kPatience));
    EXPECT_EQ(timed.rig.worker->GetResult(), c.result);
    EXPECT_EQ(timed.rig.worker->GetMessage(), c.message);
    EXPECT_EQ(device.Frames().size(), c.result == ExchangeResult::Ok ? 1u : 5u);
    if (c.result == ExchangeResult::Ok) {
      EXPECT_TRUE(Same(timed.rig.images.receiveArea.begin(), timed.rig.images.receiveArea.begin() + kConfigSize,
                       memory.Memory()));
    }
  }
}

// A reply that starts, stalls, then drips a byte at a time just inside the
// gap the reader tolerates: the attempt ends at its deadline, not when the
// drip ends hours later.
TEST(DrippingReply, AttemptEndsAtItsDeadline) {
  MemoryDevice memory(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 41));
  for (Line line : {Line::Tcp, Line::Serial}) {
    SCOPED_TRACE(LineName(line));
    TimedDevice device([&](const Bytes& frame, int) {
      TimedAnswer answer{memory.Answer(frame)};
      answer.stallAfter = 20;
      answer.stall = answer.drip = ReplyWait(line) - seconds(1);
      return answer;
    });
    TimedRig timed(device, "drip");
    timed.rig.worker->SetAttemptCount(1);
    ASSERT_TRUE(timed.Run(line, WorkerCommand::ReadCurrent));
    EXPECT_EQ(timed.rig.worker->GetResult(), ExchangeResult::ReadFailed);
    EXPECT_TRUE(timed.rig.worker->GetMessage().starts_with("Пришло ")) << timed.rig.worker->GetMessage();
    // TCP: 1 attempt; serial: 5. Each lasts at most twice the reply wait
    // and twice the reply's wire time, then drains for one reply wait.
    const int attempts = line == Line::Tcp ? 1 : 5;
    EXPECT_EQ(device.Frames().size(), static_cast<std::size_t>(attempts));
    EXPECT_LT(device.Elapsed(), attempts * (3 * ReplyWait(line) + seconds(25))) << device.Elapsed().count();
  }
}

// Noise on the line all the time (a babbling device, an unbiased bus): every
// drain is bounded, the read fails within its attempts, and the trace holds
// a line per byte and a summary per read call, not one per byte.
TEST(BabblingLine, ReadFailsInBoundedTimeWithAProportionateTrace) {
  MemoryDevice memory(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 51));
  for (Line line : {Line::Serial, Line::Tcp}) {
    SCOPED_TRACE(LineName(line));
    TimedDevice device([&](const Bytes& frame, int) { return TimedAnswer{memory.Answer(frame)}; });
    device.Babble(std::chrono::microseconds(78));  // 64 bytes every 5 ms
    TimedRig timed(device, "babble", TraceLimits{64 * 1024 * 1024});
    timed.rig.worker->SetAttemptCount(5);
    ASSERT_TRUE(timed.Run(line, WorkerCommand::ReadCurrent));
    EXPECT_NE(timed.rig.worker->GetResult(), ExchangeResult::Ok);
    EXPECT_EQ(device.Frames().size(), 5u);
    EXPECT_LT(device.Elapsed(), 5 * (4 * ReplyWait(line) + seconds(25))) << device.Elapsed().count();
    // A summary per read call: the first drain, then five per attempt.
    const std::string trace = timed.rig.Trace();
    EXPECT_LE(Occurrences(trace, " CSUM="), 1u + 5u * 5u);
    // Every other line is a byte sent or received.
    const std::size_t bytesOnTheLine = device.NoiseBytes() + 5 * 1127 + 5 * 8 + 7;
    EXPECT_LE(Occurrences(trace, "\n"), bytesOnTheLine + 1 + 5 * 5);
  }
}

// A byte trailing every reply is stale by the time the next request goes
// out: it costs nothing.
TEST(TrailingByte, CostsNoAttempt) {
  constexpr std::size_t kRecords = 2730;
  MemoryDevice memory(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 61), MemoryDevice::Records(kRecords, 62));
  for (Line line : {Line::Serial, Line::Tcp}) {
    SCOPED_TRACE(LineName(line));
    TimedDevice device([&](const Bytes& frame, int) {
      Bytes reply = memory.Answer(frame);
      reply.push_back(0x00);
      return TimedAnswer{reply};
    });
    TimedRig timed(device, "trailing");
    timed.rig.worker->SetAttemptCount(1);
    ASSERT_TRUE(timed.Run(line, WorkerCommand::ReadArchive));
    EXPECT_EQ(timed.rig.worker->GetResult(), ExchangeResult::Ok) << timed.rig.worker->GetMessage();
    EXPECT_EQ(device.Frames().size(), 1u + 137u);
  }
}

}  // namespace
}  // namespace vudero::testing
