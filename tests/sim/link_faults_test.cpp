// SPDX-License-Identifier: Apache-2.0
// Each injected line fault as the project's link reports it.

#include <gtest/gtest.h>

#include <algorithm>

#include "link/frames.h"
#include "link/serial_transport.h"
#include "link_rig.h"
#include "sim/byte_order.h"

namespace vudero::sim {
namespace {

using testing::Line;
using testing::LinkRig;
using testing::StartSimulator;

struct FaultCase {
  const char* name;
  FaultKind kind;
  Line line;
  int every;
  std::int32_t result;
  const char* message;
};

class FaultReported : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultReported, ReadEndsWithTheLinksResultAndMessage) {
  const FaultCase c = GetParam();
  SimOptions options;
  // A standing clock keeps the reply, and with it its CRC, the same on every run.
  options.clockSource = [] { return JoinCivil(2026, 2, 3, 4, 5, 6); };
  options.fault = c.kind;
  options.faultEvery = c.every;
  auto simulator = StartSimulator(c.line, options);
  ASSERT_TRUE(simulator);
  LinkRig rig(c.line, *simulator);
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  EXPECT_EQ(CodeOf(rig.worker->GetResult()), c.result);
  EXPECT_EQ(rig.worker->GetMessage(), c.message);
}

// A reply cut short or noise is judged by its length before its CRC: a
// missing CRC is not reported as a wrong one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultReported,
    ::testing::Values(
        FaultCase{"Silent", FaultKind::Silent, Line::Tcp, 1, 1, "Не пришло ни одного байта"},
        FaultCase{"SilentOnPty", FaultKind::Silent, Line::Pty, 1, 1, "Не пришло ни одного байта"},
        FaultCase{"Short", FaultKind::Short, Line::Tcp, 1, 1, "Пришло 1126 байт вместо 1127"},
        FaultCase{"BadCrc", FaultKind::BadCrc, Line::Tcp, 1, 2, "Не сошлась контрольная сумма"},
        FaultCase{"BadCrcOnModem", FaultKind::BadCrc, Line::ModemPty, 1, 2, "Не сошлась контрольная сумма"},
        FaultCase{"Garbage", FaultKind::Garbage, Line::Tcp, 1, 1, "Пришло 7 байт вместо 1127"},
        // "NO CARRIER" leaves the message as it was; the link reconnects and retries.
        FaultCase{"NoCarrier", FaultKind::NoCarrier, Line::Tcp, 1, 1, ""},
        // Every second reply spoilt: the retry succeeds.
        FaultCase{"BadCrcRetried", FaultKind::BadCrc, Line::Tcp, 2, 0, ""},
        FaultCase{"SilentRetriedOnPty", FaultKind::Silent, Line::Pty, 2, 0, ""},
        // A Modbus exception reply fails the attempt at once, naming its code.
        FaultCase{"Exception", FaultKind::Exception, Line::Tcp, 1, 1, "Прибор ответил кодом ошибки 3"},
        FaultCase{"ExceptionOnPty", FaultKind::Exception, Line::Pty, 1, 1, "Прибор ответил кодом ошибки 3"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GlitchCase {
  const char* name;
  FaultKind kind;
  Line line;
  WorkerCommand command;
  int every;
  // The request that meets the first glitch, and how often it goes out.
  std::array<std::uint8_t, kRequestSize> firstHit;
  int sends = 2;
};

class GlitchCostsAtMostOneAttempt : public ::testing::TestWithParam<GlitchCase> {};

// What a glitch leaves on the line is discarded before a request goes out,
// so it never becomes the start of a later reply.
TEST_P(GlitchCostsAtMostOneAttempt, ReadSucceeds) {
  const GlitchCase c = GetParam();
  SimOptions options;
  options.clockSource = [] { return JoinCivil(2026, 2, 3, 4, 5, 6); };
  options.kind = c.command == WorkerCommand::ReadIndicator ? DeviceKind::Indicator : DeviceKind::Heat;
  options.fault = c.kind;
  options.faultEvery = c.every;
  auto simulator = StartSimulator(c.line, options);
  ASSERT_TRUE(simulator);
  LinkRig rig(c.line, *simulator);
  ASSERT_TRUE(rig.Run(c.command));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  EXPECT_EQ(testing::CountInTrace(rig.tracePath, std::string(c.firstHit.begin(), c.firstHit.end())), c.sends);
}

// Register reads of 1800 bytes for the indicator's head, packed record reads
// of 20 records for the heat meter's archive (after its one register read).
INSTANTIATE_TEST_SUITE_P(
    Kinds, GlitchCostsAtMostOneAttempt,
    ::testing::Values(GlitchCase{"StrayBeforeAReply", FaultKind::StrayBefore, Line::Tcp, WorkerCommand::ReadIndicator,
                                 5, BuildRegisterReadRequest(65, 4 * 1800, 1800)},
                      GlitchCase{"StrayBeforeAReplyOnPty", FaultKind::StrayBefore, Line::Pty,
                                 WorkerCommand::ReadIndicator, 5, BuildRegisterReadRequest(65, 4 * 1800, 1800)},
                      GlitchCase{"FlippedBitInAPackedReply", FaultKind::FlippedBit, Line::Tcp,
                                 WorkerCommand::ReadArchive, 33, BuildRecordReadRequest(1, 31 * 20, 20)},
                      // The byte each reply leaves behind is stale before the next request: no attempt lost.
                      GlitchCase{"StrayAfterEveryReply", FaultKind::StrayAfter, Line::Tcp, WorkerCommand::ReadIndicator,
                                 1, BuildRegisterReadRequest(65, 1 * 1800, 1800), 1},
                      GlitchCase{"StrayAfterEveryReplyOnPty", FaultKind::StrayAfter, Line::Pty,
                                 WorkerCommand::ReadIndicator, 1, BuildRegisterReadRequest(65, 18 * 1800, 368), 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateCase {
  const char* name;
  Line line;
  WorkerCommand command;
  int every;  // the reply that comes late: later than the link waits, once
};

class LateReply : public ::testing::TestWithParam<LateCase> {};

// The late reply comes while the retry waits and the retry's own reply
// follows it: the read ends with the very bytes of a clean read, no block
// holding its neighbour's.
TEST_P(LateReply, ReadEqualsACleanRead) {
  const LateCase c = GetParam();
  const auto read = [&](FaultKind fault) {
    SimOptions options;
    options.clockSource = [] { return JoinCivil(2026, 2, 3, 4, 5, 6); };
    options.kind = c.command == WorkerCommand::ReadArchive ? DeviceKind::Heat : DeviceKind::Indicator;
    options.fault = fault;
    options.faultEvery = c.every;
    options.faultTimes = 1;
    options.faultDelayMs = 600;  // the fast profile waits 0.2 s (TCP) or 0.3 s (pty) for a reply
    auto simulator = StartSimulator(c.line, options);
    std::vector<std::uint8_t> got;
    if (!simulator) return got;
    LinkRig rig(c.line, *simulator);
    rig.plan = [](std::span<const std::uint8_t>) { return std::vector<RecordSpan>{{0, 100}, {6784, 6830}}; };
    EXPECT_TRUE(rig.Run(c.command));
    EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
    if (c.command == WorkerCommand::ReadArchive) {
      const auto& area = rig.images->receiveArea;
      got.assign(area.begin(), area.begin() + 4096 + 2730 * 96);
    } else {
      const auto& buffer = rig.images->indicatorArchiveBuffer;
      got.assign(buffer.begin(), buffer.begin() + 0x10000 + 6830 * 96);
    }
    return got;
  };
  const auto clean = read(FaultKind::None);
  const auto late = read(FaultKind::SlowReply);
  ASSERT_FALSE(clean.empty());
  ASSERT_EQ(late.size(), clean.size());
  for (std::size_t at = 0; at < clean.size(); at += 96) {
    const auto from = static_cast<std::ptrdiff_t>(at);
    const auto to = static_cast<std::ptrdiff_t>(std::min(at + 96, clean.size()));
    ASSERT_TRUE(std::equal(late.begin() + from, late.begin() + to, clean.begin() + from)) << "byte " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LateReply,
    ::testing::Values(LateCase{"HeatArchiveTcp", Line::Tcp, WorkerCommand::ReadArchive, 50},
                      LateCase{"HeatArchivePty", Line::Pty, WorkerCommand::ReadArchive, 50},
                      LateCase{"IndicatorHeadTcp", Line::Tcp, WorkerCommand::ReadIndicatorArchive, 5},
                      LateCase{"IndicatorRecordsPty", Line::Pty, WorkerCommand::ReadIndicatorArchive, 21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaultReported, NoCarrierOnAModemDropsTheCall) {
  SimOptions options;
  options.fault = FaultKind::NoCarrier;
  auto simulator = StartSimulator(Line::ModemPty, options);
  ASSERT_TRUE(simulator);
  LinkRig rig(Line::ModemPty, *simulator);
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::ReadFailed);
  // The link redialled after the first "NO CARRIER": the modem answered a
  // second dial string.
  EXPECT_GE(testing::CountInTrace(rig.tracePath, "ATD5551234"), 2);
}

TEST(FaultReported, ReadGoesOnAfterTheModemRedials) {
  SimOptions options;
  options.fault = FaultKind::NoCarrier;
  options.faultEvery = 2;  // every second reply drops the call
  auto simulator = StartSimulator(Line::ModemPty, options);
  ASSERT_TRUE(simulator);
  LinkRig rig(Line::ModemPty, *simulator);
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));  // reply 1 goes through
  ASSERT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  // Reply 2 drops the call; the link redials and the same request, sent
  // again, gets reply 3.
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  EXPECT_EQ(testing::CountInTrace(rig.tracePath, "ATD5551234"), 3);
}

TEST(FaultReported, SpoiltWriteAnswerFailsTheConfigurationWrite) {
  SimOptions options;
  options.fault = FaultKind::Short;
  options.faultEvery = 2;  // the read before the write goes through
  auto simulator = StartSimulator(Line::Tcp, options);
  ASSERT_TRUE(simulator);
  LinkRig rig(Line::Tcp, *simulator);
  ASSERT_TRUE(rig.ReadIntoImages());
  DeviceImages& images = *rig.images;
  PutLe(images.configImage.data() + 520, 4, FloatBits(12.5f));
  ASSERT_TRUE(rig.Run(WorkerCommand::WriteConfig));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::WriteFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "Ошибка записи конфигурации!");
}

// The port is the program's alone while it is open: another program (here
// another transport of the link) holding it makes the open fail as a
// missing port does.
TEST(PortInUse, ASecondOpenerGetsTheOpenFailure) {
  auto simulator = StartSimulator(Line::Pty);
  ASSERT_TRUE(simulator);
  LinkRig rig(Line::Pty, *simulator);
  {
    SerialTransport other(1, 1);
    ASSERT_EQ(other.Open(rig.path, 9600), SerialOpenError::None);
    ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
    EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
    EXPECT_EQ(rig.worker->GetMessage(), "Невозможно открыть " + rig.path + ": порт занят другой программой");
  }
  // Closed by the other one, the port opens again.
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
}

struct DialCase {
  const char* name;
  std::string reply;
  const char* message;
};

class ModemDialFails : public ::testing::TestWithParam<DialCase> {};

TEST_P(ModemDialFails, LinkCannotBeOpened) {
  SimOptions options;
  options.modemReply = GetParam().reply;
  auto simulator = StartSimulator(Line::ModemPty, options);
  ASSERT_TRUE(simulator);
  LinkRig rig(Line::ModemPty, *simulator);
  ASSERT_TRUE(rig.Run(WorkerCommand::ReadCurrent));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
  EXPECT_EQ(rig.worker->GetMessage(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Replies, ModemDialFails,
                         ::testing::Values(DialCase{"Busy", "BUSY", "Модем ответил : BUSY (номер занят)"},
                                           DialCase{"NoCarrier", "NO CARRIER",
                                                    "Модем ответил : NO CARRIER (связь не установлена)"},
                                           DialCase{"Silent", "", "Попытка дозвона неудачна"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vudero::sim
