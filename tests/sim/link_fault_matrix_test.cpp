// SPDX-License-Identifier: Apache-2.0
// Every injected line fault over every line: a single glitch costs one
// attempt and the read completes with the very bytes of a clean read; a
// permanent fault ends the read with its result and message within the
// attempts, and leaves no descriptor or thread behind.

#include <dirent.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "link/block_reader.h"
#include "link/frames.h"
#include "link_rig.h"

namespace vudero::sim {
namespace {

using testing::Line;
using testing::LinkRig;
using testing::StartSimulator;

// Short waits for every line: a slow reply is judged missing after about
// 0.2 s, and a permanent fault ends within a few seconds.
TimingProfile MatrixProfile(Line line) {
  TimingProfile profile = testing::ProfileFor(line);
  profile.modemConnectedWaitBudget = 10;
  return profile;
}
// Later than any line's wait, sooner than the attempts of a read run out.
constexpr int kGlitchSlowMs = 600;
// Later than all the attempts of a read together.
constexpr int kPermanentSlowMs = 8000;

int EntriesIn(const char* dir) {
  int n = 0;
  if (DIR* d = ::opendir(dir)) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

// The count once it is back to `before`, or as it stands after a few
// seconds: a joined thread leaves /proc/self/task a moment after the join
// returns, and a loaded machine stretches that moment.
int EntriesSettledTo(const char* dir, int before) {
  int n = EntriesIn(dir);
  for (int i = 0; i < 300 && n != before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    n = EntriesIn(dir);
  }
  return n;
}

struct Outcome {
  ExchangeResult result;
  std::string message;
};

// What a read of the heat meter's block (1127 bytes of reply) ends with
// when every reply meets the fault.
Outcome PermanentOutcome(FaultKind kind, Line line) {
  using R = ExchangeResult;
  switch (kind) {
    case FaultKind::Silent:
    case FaultKind::SlowReply:
      return {R::ReadFailed, "Не пришло ни одного байта"};
    case FaultKind::Short:
      return {R::ReadFailed, "Пришло 1126 байт вместо 1127"};
    case FaultKind::BadCrc:
    case FaultKind::FlippedBit:
    case FaultKind::StrayBefore:
      return {R::BadCrc, "Не сошлась контрольная сумма"};
    case FaultKind::Garbage:
      return {R::ReadFailed, "Пришло 7 байт вместо 1127"};
    case FaultKind::Exception:
      return {R::ReadFailed, "Прибор ответил кодом ошибки 3"};
    // "NO CARRIER" leaves the message as it was.
    case FaultKind::NoCarrier:
      return {R::ReadFailed, ""};
    // TCP connects anew and a pty line stays; a modem reports "NO CARRIER".
    case FaultKind::DroppedMidReply:
      return {R::ReadFailed, line == Line::ModemPty ? "" : "Пришло 563 байт вместо 1127"};
    // Another device's reply is never taken for the one asked.
    case FaultKind::OtherAddress:
      return {R::ReadFailed, "Ответ с адреса 2 вместо 1"};
    // One block, whole and good: the byte after it is drained before the next read.
    case FaultKind::StrayAfter:
    case FaultKind::None:
      return {R::Ok, ""};
  }
  return {R::Ok, ""};
}

using MatrixCase = std::tuple<FaultKind, Line, bool /*permanent*/>;

std::string KindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::None:
      return "None";
    case FaultKind::Silent:
      return "Silent";
    case FaultKind::Short:
      return "Short";
    case FaultKind::BadCrc:
      return "BadCrc";
    case FaultKind::NoCarrier:
      return "NoCarrier";
    case FaultKind::Garbage:
      return "Garbage";
    case FaultKind::StrayBefore:
      return "StrayBefore";
    case FaultKind::StrayAfter:
      return "StrayAfter";
    case FaultKind::FlippedBit:
      return "FlippedBit";
    case FaultKind::Exception:
      return "Exception";
    case FaultKind::OtherAddress:
      return "OtherAddress";
    case FaultKind::DroppedMidReply:
      return "DroppedMidReply";
    case FaultKind::SlowReply:
      return "SlowReply";
  }
  return "Unknown";
}

SimOptions MatrixOptions(FaultKind kind, bool permanent) {
  SimOptions options;
  // A standing clock keeps every reply the same from run to run.
  options.clockSource = [] { return JoinCivil(2026, 2, 3, 4, 5, 6); };
  options.fault = kind;
  options.faultTimes = permanent ? 0 : 1;
  options.faultDelayMs = permanent ? kPermanentSlowMs : kGlitchSlowMs;
  return options;
}

struct ReadEnd {
  ExchangeResult result = ExchangeResult::Ok;
  std::string message;
  int requests = 0;
  std::vector<std::uint8_t> block;
};

ReadEnd ReadBlock(Line line, const SimOptions& options) {
  ReadEnd end;
  auto simulator = StartSimulator(line, options);
  if (!simulator) return end;
  LinkRig rig(line, *simulator);
  rig.worker = std::make_unique<LinkWorker>(MatrixProfile(line), rig.tracePath);
  rig.worker->SetPauseMs(1);
  rig.worker->SetAttemptCount(kSerialReadAttempts);
  EXPECT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  end.result = rig.worker->GetResult();
  end.message = rig.worker->GetMessage();
  const auto request = BuildRegisterReadRequest(rig.address, 0, kConfigSize);
  end.requests = testing::CountInTrace(rig.tracePath, std::string(request.begin(), request.end()));
  end.block.assign(rig.images->receiveArea.begin(), rig.images->receiveArea.begin() + kConfigSize);
  return end;
}

class FaultMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(FaultMatrix, ReadEndsAsTheFaultAllows) {
  const auto [kind, line, permanent] = GetParam();
  const int fdsBefore = EntriesIn("/proc/self/fd");
  const int threadsBefore = EntriesIn("/proc/self/task");
  {
    const ReadEnd got = ReadBlock(line, MatrixOptions(kind, permanent));
    EXPECT_LE(got.requests, kSerialReadAttempts);
    if (permanent) {
      const Outcome want = PermanentOutcome(kind, line);
      EXPECT_EQ(got.result, want.result) << got.message;
      EXPECT_EQ(got.message, want.message);
    } else {
      ASSERT_EQ(got.result, ExchangeResult::Ok) << got.message;
      const ReadEnd clean = ReadBlock(line, MatrixOptions(FaultKind::None, false));
      ASSERT_EQ(clean.result, ExchangeResult::Ok) << clean.message;
      EXPECT_EQ(got.block, clean.block);
      EXPECT_GE(got.requests, 1);
    }
  }
  EXPECT_EQ(EntriesSettledTo("/proc/self/fd", fdsBefore), fdsBefore);
  EXPECT_EQ(EntriesSettledTo("/proc/self/task", threadsBefore), threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FaultMatrix,
    ::testing::Combine(::testing::Values(FaultKind::Silent, FaultKind::Short, FaultKind::BadCrc, FaultKind::NoCarrier,
                                         FaultKind::Garbage, FaultKind::StrayBefore, FaultKind::StrayAfter,
                                         FaultKind::FlippedBit, FaultKind::Exception, FaultKind::OtherAddress,
                                         FaultKind::DroppedMidReply, FaultKind::SlowReply),
                       ::testing::Values(Line::Tcp, Line::Pty, Line::ModemPty), ::testing::Bool()),
    [](const auto& info) {
      const Line line = std::get<1>(info.param);
      return KindName(std::get<0>(info.param)) +
             (line == Line::Tcp   ? "Tcp"
              : line == Line::Pty ? "Pty"
                                  : "Modem") +
             (std::get<2>(info.param) ? "Permanent" : "Glitch");
    });

}  // namespace
}  // namespace vudero::sim
