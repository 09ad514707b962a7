// SPDX-License-Identifier: Apache-2.0
// Configuration writes and service commands: each entry asks, encodes and
// starts as the plan of its entry says (workflow/service_plan.h); the
// completion is the one of every operation (form_cfg_operations.cpp).

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <optional>

#include "app/display/display_binder.h"
#include "app/display/named_controls.h"
#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/current_page.h"
#include "app/pages/service_page.h"
#include "app/read_panels.h"
#include "model/config_controls.h"
#include "ops/config_encoder.h"
#include "ops/control_parsing.h"
#include "ops/service_commands.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/operations.h"

namespace vudero {

namespace {

// These menu texts are swapped by PoverkaOnClick and ButtonPoverkaOffClick; the & marks the item's
// shortcut letter.
constexpr const char* kShowVerification = "&Включить панель поверки";
constexpr const char* kHideVerification = "&Выключить панель поверки";

}  // namespace

void TFormCfg::WireServiceCommands() {
  // RunServicePlan and RunImageAction ask and warn only through these two members.
  dialogs_.confirm = [this](const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    // A short question makes a box narrower than its title, which the
    // window manager then cuts: keep room for the whole title and the
    // title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      // The spacer is 1.5 times the title's text width plus 96 pixels. For example, a title 200
      // pixels wide gives 200 * 3 / 2 + 96 = 396.
      const int titleWidth = box.fontMetrics().horizontalAdvance(title) * 3 / 2 + 96;
      // The spacer goes into a new last row that spans every column, so it widens the box without
      // moving the existing items.
      grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                    grid->columnCount());
    }
    // Only Ok counts as consent; Cancel or closing the box returns false.
    return box.exec() == QMessageBox::Ok;
  };
  // The warning is titled with the application title and blocks until the user dismisses it.
  dialogs_.tell = [this](const QString& message) { QMessageBox::warning(this, kApplicationTitle, message); };

  auto on = [this](QAction* action, auto handler) { QObject::connect(action, &QAction::triggered, this, handler); };
  on(menu_->writeCfg, [this] { WriteCfgClick(ServiceEntry::MenuWrite); });
  on(menu_->reWriteCfg, [this] { WriteCfgClick(ServiceEntry::MenuRewriteAll); });
  on(menu_->poverkaOn, [this] { PoverkaOnClick(); });
  QObject::connect(panels_->speedButtonSave, &QPushButton::clicked, this,
                   [this] { WriteCfgClick(ServiceEntry::ReadPanelWrite); });

  auto button = [this](const ControlName& name, auto handler) {
    auto* b = findChild<QPushButton*>(ui::ObjectName(name));
    QObject::connect(b, &QPushButton::clicked, this, handler);
  };
  button(ctl::Set_poverka, [this] { PoverkaClk(VerificationRun::Heat); });
  button(ctl::Set_poverkaG, [this] { PoverkaClk(VerificationRun::Flow); });
  button(ctl::ButtonPoverkaOff, [this] { ButtonPoverkaOffClick(); });
  button(ctl::SetTime, [this] { SetTimeClick(); });
  button(ctl::Button3, [this] { Button3Click(); });
  button(ctl::Button4, [this] { Button4Click(); });
  button(ctl::ClrStat, [this] { ClrStatClick(); });
  button(ctl::NextSerial, [this] { NextSerialClick(); });
  button(ctl::Reset, [this] { ResetClick(); });
  // The serial number field has no spin buttons here: a number the user
  // enters in it becomes the next one to write (passing through the field
  // changes nothing).
  if (auto* serial = findChild<QLineEdit*>(ui::ObjectName(ctl::SerialN)))
    QObject::connect(serial, &QLineEdit::editingFinished, this, [this, serial] {
      if (!serial->isModified()) return;
      serial->setModified(false);
      SerialNClick();
    });
}

// Each service entry point only chooses a ServiceEntry; the asking, encoding and starting all
// happen in RunServicePlan.
void TFormCfg::WriteCfgClick(ServiceEntry entry) { RunServicePlan(entry); }
void TFormCfg::PoverkaClk(VerificationRun run) {
  // Any run other than Flow becomes heat verification.
  RunServicePlan(run == VerificationRun::Flow ? ServiceEntry::FlowVerification : ServiceEntry::HeatVerification);
}
void TFormCfg::SetTimeClick() { RunServicePlan(ServiceEntry::SetTime); }
void TFormCfg::Button3Click() { RunServicePlan(ServiceEntry::ClockForward); }
void TFormCfg::Button4Click() { RunServicePlan(ServiceEntry::ClockBack); }
void TFormCfg::ClrStatClick() { RunServicePlan(ServiceEntry::ClearArchives); }
void TFormCfg::NextSerialClick() { RunServicePlan(ServiceEntry::NextSerial); }
void TFormCfg::ResetClick() { RunServicePlan(ServiceEntry::Reset); }

// The menu item toggles the group: its hidden state decides whether to show it. The menu text then
// offers the opposite action for the next click.
void TFormCfg::PoverkaOnClick() {
  CurrentPage* page = pages_->current();
  const bool show = page->verificationGroup()->isHidden();
  // Switched on from another page, the group is shown where it lives.
  if (show) pages_->setCurrentWidget(page);
  page->ShowVerification(show);
  menu_->poverkaOn->setText(show ? kHideVerification : kShowVerification);
}

// Hides the group on the current page without switching pages, and resets the menu text so that
// the next PoverkaOnClick shows it again.
void TFormCfg::ButtonPoverkaOffClick() {
  pages_->current()->verificationGroup()->hide();
  menu_->poverkaOn->setText(kShowVerification);
}

// When SerialCaptionFromEntry returns no value, the next-serial caption stays as it was.
void TFormCfg::SerialNClick() {
  const auto* serial = findChild<QLineEdit*>(ui::ObjectName(ctl::SerialN));
  if (!serial) return;
  if (const auto caption = SerialCaptionFromEntry(serial->text().toStdString()))
    pages_->service()->nextSerial()->setText(QString::fromStdString(*caption));
}

// The calibration step changes the image first, then the collected edits are encoded into it. A
// WriteRefused from either is shown to the user and makes the result false; other exceptions pass
// on to the caller.
bool TFormCfg::WriteClick() {
  ConfigImageBytes& image = dt_->Images.ConfigImage;
  bool encoded = true;
  try {
    Display().CalibrationStep(image);
    EncodeConfig(Display().CollectEdits(), image);
  } catch (const WriteRefused& e) {
    dialogs_.tell(QString::fromUtf8(e.what()));
    encoded = false;
  }
  // Whatever went into the image, both controls of a field show it.
  Display().Binder().ShowValues(TwinControls(image));
  return encoded;
}

// Changes the configuration image for one plan step and appends to commandBytes the device fields
// a later write must send. A false return stops the plan.
bool TFormCfg::RunImageAction(const ServiceStep& step, std::vector<DeviceField>& commandBytes) {
  ConfigImageBytes& image = dt_->Images.ConfigImage;
  switch (step.action) {
    case ServiceAction::EncodeControls:
      return WriteClick();
    case ServiceAction::PutVerificationWord: {
      // The verification time comes from the Poverka control; if that control is absent, an empty
      // text is passed on.
      const ControlValues edits = Display().CollectEdits();
      const ControlValue* time = edits.Find(ctl::Poverka);
      try {
        if (SetVerificationWord(image, time ? time->text : std::string(), step.run)) {
          // Three extra decimals are set and the field is queued only when the word was set; when
          // it was not, the plan still goes on.
          extraDecimals_ = 3;
          commandBytes.push_back(kVerificationWordField);
        }
      } catch (const ConversionError& e) {
        dialogs_.tell(QString::fromUtf8(e.what()));
        return false;
      }
      return true;
    }
    case ServiceAction::PutClock:
      // The clock gets the local time at the moment this step runs.
      SetClock(image, LocalTimeNow());
      commandBytes.push_back(kClockField);
      return true;
    case ServiceAction::PutCommandWord:
      SetCommandWord(image, step.word);
      commandBytes.push_back(kCommandWordField);
      return true;
    case ServiceAction::PutSerialNumber:
      // The serial number comes from the next-serial caption; unlike the other image actions, it
      // adds no field to commandBytes.
      SetSerialNumber(image, pages_->service()->nextSerial()->text().toStdString());
      return true;
    // Any action not handled here stops the plan.
    default:
      return false;
  }
}

// The steps run in order. Ask can end the plan; Tell, CancelRunning and Start always end it; every
// other action changes the image through RunImageAction.
void TFormCfg::RunServicePlan(ServiceEntry entry) {
  ServiceContext context;
  context.connection = connect_->Current();
  context.portText = connect_->PortText().toStdString();
  context.netAddrText = connect_->NetAddrText().toStdString();
  context.nextSerialCaption = pages_->service()->nextSerial()->text().toStdString();
  context.image = &dt_->Images.ConfigImage;
  // The plan is built knowing whether the worker is busy, and the connection check below is
  // skipped in that case.
  context.workerBusy = !WorkerIdle();
  const ServicePlan plan = PlanServiceCommand(entry, context);
  // A refused connection entry stops the command before anything is asked
  // or put into the image.
  if (!context.workerBusy && !ConnectionEntriesAccepted()) return;

  // Only the image actions of this plan add to the list, and only StartConfigWrite reads it.
  std::vector<DeviceField> commandBytes;
  for (const ServiceStep& step : plan.steps) {
    switch (step.action) {
      case ServiceAction::CancelRunning:
        // Nothing is encoded and nothing started while an operation runs.
        cycleMode_ = false;
        dt_->Worker.CancelCommand();
        return;
      case ServiceAction::Ask:
        // A declined question ends the plan before any later step changes the image.
        if (!dialogs_.confirm(kConfirmTitle, QString::fromStdString(step.question))) return;
        break;
      case ServiceAction::Tell:
        dialogs_.tell(QString::fromStdString(step.question));
        return;
      case ServiceAction::Start:
        cycleMode_ = false;
        // WriteConfig alone goes through StartConfigWrite with the collected fields and the
        // writeAll flag, and startedCommand_ is set only when that call returns true. Every other
        // command goes to StartCommand.
        if (plan.command != WorkerCommand::WriteConfig)
          StartCommand(plan.command, plan.target);
        else if (StartConfigWrite(*dt_, plan.target, plan.writeAll, commandBytes))
          startedCommand_ = WorkerCommand::WriteConfig;
        ShowBusy(QString::fromStdString(plan.caption));
        return;
      default:
        if (!RunImageAction(step, commandBytes)) return;
    }
  }
}

}  // namespace vudero
