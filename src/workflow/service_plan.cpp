// SPDX-License-Identifier: Apache-2.0
#include "workflow/service_plan.h"

#include "workflow/link_targets.h"

namespace vudero {
namespace {

ServiceStep Ask(std::string question) { return {ServiceAction::Ask, std::move(question)}; }
ServiceStep Do(ServiceAction action) { return {action, {}}; }

// The configuration write every write entry and most service commands
// share; `own` puts the command's bytes in after the encoding, so they take
// part in the comparison with the base.
void PlanConfigWrite(ServicePlan& plan, const ServiceContext& c, std::vector<ServiceStep> own) {
  plan.steps.push_back(Ask(kWriteConfigQuestion));
  plan.steps.push_back(Do(ServiceAction::EncodeControls));
  plan.steps.insert(plan.steps.end(), own.begin(), own.end());
  plan.steps.push_back(Do(ServiceAction::Start));
  plan.command = WorkerCommand::WriteConfig;
  plan.target = MakeLinkTarget(c.connection);
  plan.caption = WritingCaption(c.portText, c.netAddrText);
}

ServiceStep Word(CommandWord word) {
  ServiceStep step = Do(ServiceAction::PutCommandWord);
  step.word = word;
  return step;
}

ServiceStep Verification(VerificationRun run) {
  ServiceStep step = Do(ServiceAction::PutVerificationWord);
  step.run = run;
  return step;
}

// The serial number and the restart go over the serial line whatever link
// the dialog selects: a device gets its number on the bench, never by
// modem or network.
void PlanSerialLine(ServicePlan& plan, const ServiceContext& c, WorkerCommand command) {
  plan.command = command;
  plan.target = MakeSerialLineTarget(c.connection);
}

}  // namespace

std::string WritingCaption(const std::string& portText, const std::string& netAddrText) {
  return "Запись конфигурации (" + portText + ", Адр:" + netAddrText + ")";
}

ServicePlan PlanServiceCommand(ServiceEntry entry, const ServiceContext& c) {
  ServicePlan plan;
  // While an operation runs nothing is encoded and nothing is started.
  if (c.workerBusy) {
    plan.steps.push_back(Do(ServiceAction::CancelRunning));
    return plan;
  }
  switch (entry) {
    case ServiceEntry::ReadPanelWrite:
    case ServiceEntry::MenuWrite:
      PlanConfigWrite(plan, c, {});
      break;
    case ServiceEntry::MenuRewriteAll:
      PlanConfigWrite(plan, c, {});
      plan.writeAll = true;
      break;
    case ServiceEntry::HeatVerification:
      PlanConfigWrite(plan, c, {Verification(VerificationRun::Heat)});
      break;
    case ServiceEntry::FlowVerification:
      PlanConfigWrite(plan, c, {Verification(VerificationRun::Flow)});
      break;
    case ServiceEntry::SetTime:
      PlanConfigWrite(plan, c, {Do(ServiceAction::PutClock)});
      break;
    case ServiceEntry::ClockForward:
      PlanConfigWrite(plan, c, {Word(CommandWord::ClockForward)});
      break;
    case ServiceEntry::ClockBack:
      PlanConfigWrite(plan, c, {Word(CommandWord::ClockBack)});
      break;
    case ServiceEntry::ClearArchives:
      plan.steps.push_back(Ask("Стереть архив прибора?"));
      PlanConfigWrite(plan, c, {Word(CommandWord::ClearArchives)});
      break;
    case ServiceEntry::NextSerial: {
      // Over the network the line to the port would be a wait of its own
      // for a device that is not there: say so before asking anything.
      if (c.connection.link == LinkKind::TCP) {
        plan.steps.push_back({ServiceAction::Tell, kSerialNumberNeedsSerialLine});
        break;
      }
      ConfigImageBytes none{};
      const SerialNumberQuestions questions = SerialQuestions(c.image ? *c.image : none, c.nextSerialCaption);
      plan.steps.push_back(Ask(questions.first));
      if (questions.second) plan.steps.push_back(Ask(*questions.second));
      plan.steps.push_back(Do(ServiceAction::PutSerialNumber));
      plan.steps.push_back(Do(ServiceAction::Start));
      PlanSerialLine(plan, c, WorkerCommand::WriteSerial);
      plan.caption = "Запись S/N " + c.nextSerialCaption + ", Адр:" + c.netAddrText + ")";
      break;
    }
    case ServiceEntry::Reset:
      plan.steps.push_back(Ask("Провести перезагрузку?"));
      plan.steps.push_back(Do(ServiceAction::Start));
      PlanSerialLine(plan, c, WorkerCommand::ServiceExtra);
      plan.caption = "Перезагрузка (" + c.portText + ", Адр:" + c.netAddrText + ")";
      break;
  }
  return plan;
}

}  // namespace vudero
