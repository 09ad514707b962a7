// SPDX-License-Identifier: Apache-2.0
#include "workflow/service_plan.h"

#include <gtest/gtest.h>

#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

using A = ServiceAction;
using E = ServiceEntry;

ServiceStep Ask(const char* text) { return {A::Ask, text}; }
ServiceStep Do(A action) { return {action, {}}; }
// The run member is filled only to reach the word member. Steps are compared whole, so the plan
// must also put Heat there.
ServiceStep Word(CommandWord word) { return {A::PutCommandWord, {}, VerificationRun::Heat, word}; }
ServiceStep Verification(VerificationRun run) { return {A::PutVerificationWord, {}, run}; }

constexpr const char* kWrite = "Записать конфигурацию в прибор?";
constexpr const char* kWriting = "Запись конфигурации (COM7, Адр:5)";

struct Case {
  const char* name;
  E entry;
  LinkKind link;
  std::uint32_t deviceSerial;
  std::vector<ServiceStep> steps;
  WorkerCommand command;
  bool writeAll;
  bool serialLine;  // the dialog's serial line whatever it selects
  std::string caption;
};

TEST(ServicePlan, EveryEntry) {
  const ServiceStep encode = Do(A::EncodeControls), start = Do(A::Start);
  // A config write wraps the entry's own steps as: ask to write, encode the controls, the own
  // steps, then start.
  const auto write = [&](std::vector<ServiceStep> own) {
    std::vector<ServiceStep> steps{Ask(kWrite), encode};
    steps.insert(steps.end(), own.begin(), own.end());
    steps.push_back(start);
    return steps;
  };
  constexpr auto W = WorkerCommand::WriteConfig;
  // A serial-number write asks once for an unassigned device, and a second time when the device
  // already has this number or another one. Over TCP it only tells the user and starts nothing.
  // Its caption carries no port.
  const Case cases[] = {
      {"read panel button", E::ReadPanelWrite, LinkKind::TCP, 1, write({}), W, false, false, kWriting},
      {"menu write", E::MenuWrite, LinkKind::Modem, 1, write({}), W, false, false, kWriting},
      {"menu rewrite sends every window", E::MenuRewriteAll, LinkKind::RS, 1, write({}), W, true, false, kWriting},
      {"verification Q", E::HeatVerification, LinkKind::TCP, 1, write({Verification(VerificationRun::Heat)}), W, false,
       false, kWriting},
      {"verification G", E::FlowVerification, LinkKind::TCP, 1, write({Verification(VerificationRun::Flow)}), W, false,
       false, kWriting},
      {"clock", E::SetTime, LinkKind::TCP, 1, write({Do(A::PutClock)}), W, false, false, kWriting},
      {"+1c", E::ClockForward, LinkKind::RS, 1, write({Word(CommandWord::ClockForward)}), W, false, false, kWriting},
      {"-1c", E::ClockBack, LinkKind::RS, 1, write({Word(CommandWord::ClockBack)}), W, false, false, kWriting},
      {"archive clearing asks twice", E::ClearArchives, LinkKind::TCP, 1,
       [&] {
         auto steps = write({Word(CommandWord::ClearArchives)});
         // Archive clearing puts its own question before the usual write confirmation, so the user
         // answers twice.
         steps.insert(steps.begin(), Ask("Стереть архив прибора?"));
         return steps;
       }(),
       W, false, false, kWriting},
      {"serial on an unnumbered device asks once",
       E::NextSerial,
       LinkKind::RS,
       kUnassignedSerial,
       {Ask("Записать новый S/N 123456"), Do(A::PutSerialNumber), start},
       WorkerCommand::WriteSerial,
       false,
       true,
       "Запись S/N 123456, Адр:5)"},
      {"serial equal to the device's",
       E::NextSerial,
       LinkKind::Modem,
       123456,
       {Ask("Записать новый S/N 123456"), Ask("Текущий серийный номер равен новому! Записать все равно?"),
        Do(A::PutSerialNumber), start},
       WorkerCommand::WriteSerial,
       false,
       true,
       "Запись S/N 123456, Адр:5)"},
      {"serial over another number",
       E::NextSerial,
       LinkKind::RS,
       777,
       {Ask("Записать новый S/N 123456"), Ask("Текущий серийный номер - не номер по умолчению! Записать все равно?"),
        Do(A::PutSerialNumber), start},
       WorkerCommand::WriteSerial,
       false,
       true,
       "Запись S/N 123456, Адр:5)"},
      // Over the network the serial line would be waited for in vain.
      {"serial over TCP says at once where it is written",
       E::NextSerial,
       LinkKind::TCP,
       kUnassignedSerial,
       {{A::Tell, kSerialNumberNeedsSerialLine}},
       WorkerCommand::None,
       false,
       true,
       ""},
      {"restart",
       E::Reset,
       LinkKind::TCP,
       1,
       {Ask("Провести перезагрузку?"), start},
       WorkerCommand::ServiceExtra,
       false,
       true,
       "Перезагрузка (COM7, Адр:5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigImageBytes image{};
    SetImageU32(image.data(), kConfigSize, addr::SerialNumber, c.deviceSerial);
    ServiceContext context;
    context.connection.link = c.link;
    context.connection.port = "COM7";
    // A non-numeric baud text falls back to 9600, and every serial-line target below expects that.
    context.connection.baudRate = "x";  // not a number: 9600
    context.connection.phoneNumber = "5551234";
    context.connection.netAddr = 5;
    context.connection.ipAddr = "10.0.0.9";
    // This numeric IP port is used as it stands, so a TCP target below must have port 502.
    context.connection.ipPort = "502";
    context.portText = "COM7";
    context.netAddrText = "5";
    context.nextSerialCaption = "123456";
    context.image = &image;

    const ServicePlan plan = PlanServiceCommand(c.entry, context);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_EQ(plan.command, c.command);
    EXPECT_EQ(plan.writeAll, c.writeAll);
    EXPECT_EQ(plan.caption, c.caption);
    if (c.command != WorkerCommand::None) {
      EXPECT_EQ(plan.target.netAddress, 5);
    }
    if (c.command == WorkerCommand::None) {
      // Nothing starts, so no link is chosen.
    } else if (c.serialLine || c.link != LinkKind::TCP) {
      const auto* line = std::get_if<SerialLine>(&plan.target.line);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->port, "COM7");
      EXPECT_EQ(line->baud, 9600);
      EXPECT_EQ(line->phone, !c.serialLine && c.link == LinkKind::Modem ? "5551234" : "");
    } else {
      const auto* peer = std::get_if<TcpPeer>(&plan.target.line);
      ASSERT_NE(peer, nullptr);
      EXPECT_EQ(peer->host, "10.0.0.9");
      EXPECT_EQ(peer->port, 502);
    }

    // While the worker runs, every entry only cancels it.
    context.workerBusy = true;
    const ServicePlan busy = PlanServiceCommand(c.entry, context);
    // Every entry, the serial write over TCP included, gives the single CancelRunning step and no
    // command.
    EXPECT_EQ(busy.steps, std::vector<ServiceStep>{Do(A::CancelRunning)});
    EXPECT_EQ(busy.command, WorkerCommand::None);
  }
}

}  // namespace
}  // namespace vudero
