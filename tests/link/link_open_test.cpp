// Opening and closing links: failures, the modem's dialling sequence.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "device_peer.h"
#include "memory_device.h"
#include "worker_rig.h"

namespace vudero::testing {
namespace {

// A loopback port with nothing listening on it.
int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST(LinkOpen, FailuresEndWithTheReasonAndResultMinus2) {
  auto pty = DevicePeer::OnPseudoTerminal({});
  const std::string plainFile = "/tmp/vudero-not-a-port-" + std::to_string(::getpid());
  std::ofstream(plainFile) << "x";
  struct Case {
    const char* name;
    std::string port;
    std::int32_t baud;
    std::string message;
  };
  const Case cases[] = {
      {"missing COM port named as given", "COM250", 9600, "Невозможно открыть COM250"},
      {"missing device", "ttyNoSuchPort", 9600, "Невозможно открыть ttyNoSuchPort"},
      {"not a terminal", plainFile, 9600, "Ошибка чтения параметров порта"},
      {"rate the line cannot take", pty->PortPath(), 12345, "Ошибка записи параметров порта"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerRig rig("open-fail");
    ASSERT_TRUE(rig.RunSerial(WorkerCommand::ReadCurrent, c.port, "", c.baud));
    EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
    EXPECT_EQ(rig.worker->GetMessage(), c.message);
    // The caption shows the reason at once.
    ASSERT_FALSE(rig.Captions().empty());
    EXPECT_EQ(rig.Captions().back(), "VUDEro 1.62 | 0 " + c.message);
  }
  std::remove(plainFile.c_str());

}

TEST(LinkOpen, TcpConnectFailsAtOnceOrShowsLaterAsAMissingReply) {
  struct Case {
    const char* name;
    std::string host;
    int port;
    std::int32_t result;
    std::string message;
  };
  const Case cases[] = {
      // A TCP socket may not connect to the broadcast address: refused at once.
      {"refused at once", "255.255.255.255", 10001, -2, "Невозможно установить соединение"},
      // Loopback refuses only after the connect has been started: counted as
      // connected, and the refusal shows as a missing reply.
      {"refused later", "127.0.0.1", ClosedLoopbackPort(), 1, "Не пришло ни одного байта"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerRig rig("open-fail-tcp");
    rig.worker->SetAttemptCount(1);
    CommandRecord record = rig.Record(WorkerCommand::ReadCurrent, LinkTarget{TcpPeer{c.host, c.port}, 1});
    record.progress = nullptr;
    rig.worker->Start(record);
    ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
    EXPECT_EQ(CodeOf(rig.worker->GetResult()), c.result);
    EXPECT_EQ(rig.worker->GetMessage(), c.message);
  }
}

TEST(LinkOpen, ModemDialsReadsAndHangsUp) {
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 2));
  WorkerRig rig("modem");
  std::atomic<int> progressAtFirstFrame{-1};
  auto peer = DevicePeer::OnPseudoTerminal(
      {[&](const Bytes& f) {
         if (progressAtFirstFrame < 0) progressAtFirstFrame = rig.images.ProgressValue.load();
         return device.Answer(f);
       },
       [](const std::string& line) {
         if (line.rfind("ATZ", 0) == 0) return AsBytes("\r\nOK\r\n");
         if (line.rfind("ATD", 0) == 0) return AsBytes("\r\nCONNECT 9600\r\n");
         return Bytes{};
       }});
  ASSERT_TRUE(rig.RunSerial(WorkerCommand::ReadCurrent, peer->PortPath(), "5551234"));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::Ok) << rig.worker->GetMessage();
  EXPECT_EQ(progressAtFirstFrame.load(), 5);
  EXPECT_EQ(Bytes(rig.images.ReceiveArea.begin(), rig.images.ReceiveArea.begin() + kConfigSize), device.Memory());
  // No "ATE0Q1" on a modem link; hang-up after the read.
  peer->WaitForMessages(5);
  const std::vector<std::string> texts{"ATZH0E0&D2\r", "ATD5551234\r", "+++", "ATH\r"};
  EXPECT_EQ(peer->Texts(), texts);
  ASSERT_EQ(peer->Messages().size(), 5u);
  EXPECT_EQ(peer->Messages()[2][1], 0x03);
  // The trace of the finished operation is complete: it ends with the
  // hang-up, which no reply summary follows.
  EXPECT_TRUE(rig.Trace().ends_with(" out        65  41  A\n out        84  54  T\n out        72  48  H\n"
                                    " out        13  0D  \n"));
}

TEST(LinkOpen, ModemThatNeverConnectsGivesUpAfterFourAttempts) {
  struct Case {
    const char* name;
    std::string dialAnswer;
    std::string message;
  };
  const Case cases[] = {
      {"busy", "\r\nBUSY\r\n", "Модем ответил :\r\nBUSY\r\n"},
      {"silent after dialling", "", "Попытка дозвона неудачна"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto peer = DevicePeer::OnPseudoTerminal({nullptr, [&](const std::string& line) {
                                                if (line.rfind("ATZ", 0) == 0) return AsBytes("OK\r\n");
                                                if (line.rfind("ATD", 0) == 0) return AsBytes(c.dialAnswer);
                                                return Bytes{};
                                              }});
    // A shorter wait for the call to be answered keeps the silent case quick.
    // The reset's answer, which always comes, gets room for a loaded
    // machine: arriving late, it would be read as the answer to the dial.
    TimingProfile timing = TimingProfile::Fast();
    timing.modemDialFirstBudget = 50;
    timing.modemResetFirstBudget = 500;
    WorkerRig rig("modem-fail", timing);
    ASSERT_TRUE(rig.RunSerial(WorkerCommand::ReadCurrent, peer->PortPath(), "777"));
    EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
    EXPECT_EQ(rig.worker->GetMessage(), c.message);
    EXPECT_TRUE(peer->Frames().empty());
    const auto texts = peer->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "ATD777\r"), 4);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "ATZH0E0&D2\r"), 4);
  }
}

TEST(LinkOpen, SilentModemAnswerToResetFailsTheAttemptEvenIfConnectFollows) {
  auto peer = DevicePeer::OnPseudoTerminal({nullptr, [](const std::string& line) {
                                              if (line.rfind("ATD", 0) == 0) return AsBytes("CONNECT\r\n");
                                              return Bytes{};
                                            }});
  WorkerRig rig("modem-silent-reset");
  ASSERT_TRUE(rig.RunSerial(WorkerCommand::ReadCurrent, peer->PortPath(), "1"));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "Модем не отвечает");
}

}  // namespace
}  // namespace vudero::testing
