// SPDX-License-Identifier: Apache-2.0
// Opening and closing links: failures, the modem's dialling sequence.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <regex>

#include "device_peer.h"
#include "memory_device.h"
#include "version/program_version.h"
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
  auto held = DevicePeer::OnPseudoTerminal({});
  // Another program on the line holds the port's lock.
  const int holder = ::open(held->PortPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  const std::string plainFile = "/tmp/vudero-not-a-port-" + std::to_string(::getpid());
  std::ofstream(plainFile) << "x";
  struct Case {
    const char* name;
    std::string port;
    std::int32_t baud;
    std::string message;
  };
  const Case cases[] = {
      {"missing COM port named as given", "COM250", 9600, "Невозможно открыть COM250: нет такого устройства"},
      {"missing device", "ttyNoSuchPort", 9600, "Невозможно открыть ttyNoSuchPort: нет такого устройства"},
      {"port in use", held->PortPath(), 9600,
       "Невозможно открыть " + held->PortPath() + ": порт занят другой программой"},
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
    EXPECT_EQ(rig.Captions().back(), std::string("VUDEro ") + kProgramVersion + " | 0 " + c.message);
  }
  std::remove(plainFile.c_str());
  ::close(holder);
}

// A port the user has no right to says so and how to get it. Root may open
// anything, so as root the read runs in a child that has given up root.
TEST(LinkOpen, APortTheUserMayNotOpenSaysWhyAndWhatHelps) {
  const std::string port = "/tmp/vudero-forbidden-port-" + std::to_string(::getpid());
  std::ofstream(port) << "x";
  ASSERT_EQ(::chmod(port.c_str(), 0), 0);
  const std::string expected =
      "Невозможно открыть " + port + ": нет прав доступа к порту (пользователь должен входить в группу dialout)";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    int status = 1;
    {
      WorkerRig rig("forbidden");
      if (rig.RunSerial(WorkerCommand::ReadCurrent, port) && rig.worker->GetResult() == ExchangeResult::LinkFailed &&
          rig.worker->GetMessage() == expected) {
        status = 0;
      } else {
        std::fprintf(stderr, "message: %s\n", rig.worker->GetMessage().c_str());
      }
    }
    ::_exit(status);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::remove(port.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A refused connection is told as such at once, before any request: not
// after the reply waits as a missing reply.
TEST(LinkOpen, TcpConnectFailureIsToldAtOnceWithItsReason) {
  const int closedPort = ClosedLoopbackPort();
  struct Case {
    const char* name;
    std::string host;
    int port;
    std::string message;  // the whole message, or its start when the reason is the system's choice
    bool whole;
  };
  const Case cases[] = {
      // Loopback refuses only after the connect has been started.
      {"refused", "127.0.0.1", closedPort,
       "Невозможно установить соединение с 127.0.0.1:" + std::to_string(closedPort) + ": в соединении отказано", true},
      // A TCP socket may not connect to the broadcast address at all.
      {"not possible at all", "255.255.255.255", 10001,
       "Невозможно установить соединение с 255.255.255.255:10001: ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerRig rig("open-fail-tcp");
    rig.worker->SetAttemptCount(3);
    rig.worker->Start(rig.Record(WorkerCommand::ReadCurrent, LinkTarget{TcpPeer{c.host, c.port}, 1}));
    ASSERT_TRUE(rig.worker->WaitSuspended(WorkerRig::kPatience));
    EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
    if (c.whole) {
      EXPECT_EQ(rig.worker->GetMessage(), c.message);
    } else {
      EXPECT_TRUE(rig.worker->GetMessage().starts_with(c.message)) << rig.worker->GetMessage();
    }
    EXPECT_EQ(rig.Trace(), "start");  // not one byte went out
    EXPECT_EQ(rig.worker->ErrorCount(), 0);
  }
}

TEST(LinkOpen, ModemDialsReadsAndHangsUp) {
  MemoryDevice device(WorkerRig::kAddress, MemoryDevice::Pattern(kConfigSize, 2));
  WorkerRig rig("modem");
  std::atomic<int> progressAtFirstFrame{-1};
  auto peer = DevicePeer::OnPseudoTerminal({[&](const Bytes& f) {
                                              if (progressAtFirstFrame < 0)
                                                progressAtFirstFrame = rig.images.progressValue.load();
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
  EXPECT_EQ(Bytes(rig.images.receiveArea.begin(), rig.images.receiveArea.begin() + kConfigSize), device.Memory());
  // No "ATE0Q1" on a modem link; hang-up after the read.
  peer->WaitForMessages(5);
  const std::vector<std::string> texts{"ATZH0E0&D2\r", "ATD5551234\r", "+++", "ATH\r"};
  EXPECT_EQ(peer->Texts(), texts);
  ASSERT_EQ(peer->Messages().size(), 5u);
  EXPECT_EQ(peer->Messages()[2][1], 0x03);
  // The trace of the finished operation is complete: it ends with the
  // hang-up, which no reply summary follows.
  EXPECT_TRUE(
      rig.Trace().ends_with(" out        65  41  A\n out        84  54  T\n out        72  48  H\n"
                            " out        13  0D  \n"));
}

TEST(LinkOpen, ModemThatNeverConnectsGivesUpAfterFourAttempts) {
  struct Case {
    const char* name;
    std::string dialAnswer;
    std::string message;
  };
  const Case cases[] = {
      {"busy", "\r\nBUSY\r\n", "Модем ответил : BUSY (номер занят)"},
      {"no carrier", "\r\nNO CARRIER\r\n", "Модем ответил : NO CARRIER (связь не установлена)"},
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

// A modem that keeps talking after the dial string cannot hold the call's
// set-up beyond its dial wait: the answer read ends at its deadline, not
// when the modem stops or the answer's room is full.
TEST(LinkOpen, AModemThatKeepsTalkingEndsTheDialAnswerAtItsDeadline) {
  std::atomic<int> dials{0};
  auto peer = DevicePeer::OnPseudoTerminal({.onFrame = nullptr,
                                            .onText =
                                                [&](const std::string& line) {
                                                  if (line.rfind("ATZ", 0) == 0) return AsBytes("OK\r\n");
                                                  if (line.rfind("ATD", 0) != 0) return Bytes{};
                                                  if (++dials > 1) return AsBytes("\r\nBUSY\r\n");
                                                  return Bytes(100, 'R');
                                                },
                                            .textDripMs = 20});
  // Polls of about 50 ms: the answer's bytes come well within the gap
  // budget, so only the deadline can end the read before its room is full.
  TimingProfile timing = TimingProfile::Fast();
  timing.serialPollPauseMs = 50;
  timing.modemResetFirstBudget = 500;
  timing.modemDialFirstBudget = 4;
  WorkerRig rig("modem-talking", timing);
  ASSERT_TRUE(rig.RunSerial(WorkerCommand::ReadCurrent, peer->PortPath(), "777"));
  EXPECT_EQ(rig.worker->GetResult(), ExchangeResult::LinkFailed);
  EXPECT_EQ(rig.worker->GetMessage(), "Модем ответил : BUSY (номер занят)");
  // The first dial's answer: the trace's summary line of a read of 100.
  const std::string trace = rig.Trace();
  std::smatch summary;
  ASSERT_TRUE(std::regex_search(trace, summary, std::regex("\n(\\d+) 100 CSUM=")));
  EXPECT_LT(std::stoi(summary[1]), 100);
  EXPECT_GT(std::stoi(summary[1]), 0);
}

}  // namespace
}  // namespace vudero::testing
