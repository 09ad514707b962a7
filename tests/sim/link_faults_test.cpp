// Each injected line fault as the project's link reports it.

#include <gtest/gtest.h>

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

// A reply cut short or noise fails the CRC test before the length test: the
// link compares the CRC bytes where a whole reply would have put them.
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
        FaultCase{"SilentRetriedOnPty", FaultKind::Silent, Line::Pty, 2, 0, ""}),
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
  PutLe(images.ConfigImage.data() + 520, 4, FloatBits(12.5f));
  ASSERT_TRUE(rig.Run(WorkerCommand::WriteConfig));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::WriteFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "Ошибка записи конфигурации!");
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
                         ::testing::Values(DialCase{"Busy", "BUSY", "Модем ответил :\r\nBUSY\r\n"},
                                           DialCase{"Silent", "", "Попытка дозвона неудачна"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vudero::sim
