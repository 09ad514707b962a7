// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/service_controller.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "app/controllers/display_controller.h"
#include "app/controllers/session_state.h"
#include "app/display/display_binder.h"
#include "app/display/named_controls.h"
#include "app/display/window_display.h"
#include "app/form_connect.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/current_page.h"
#include "app/pages/service_page.h"
#include "model/config_controls.h"
#include "ops/config_encoder.h"
#include "ops/control_parsing.h"
#include "ops/service_commands.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/image_actions.h"

namespace vudero {

namespace {

// The two menu captions swap with each other: the first offers to show the verification group, the
// second to hide it, and every toggle or hide sets one of them on the menu's poverkaOn entry.
constexpr const char* kShowVerification = "&Включить панель поверки";
constexpr const char* kHideVerification = "&Выключить панель поверки";

}  // namespace

ServiceController::ServiceController(Parts parts, DataModule& dt, TFormConnect& connect, SessionState& session,
                                     DisplayController& display, OperationController& operations)
    : parts_(parts), dt_(dt), connect_(connect), session_(session), display_(display), operations_(operations) {
  QWidget* window = &parts_.window;
  // The confirmation box, parented to the main window; Run uses it for every Ask step, and tests
  // replace it through SetDialogs.
  dialogs_.confirm = [window](const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Ok | QMessageBox::Cancel, window);
    box.setDefaultButton(QMessageBox::Ok);
    // A short question makes a box narrower than its title, which the
    // window manager then cuts: keep room for the whole title and the
    // title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      // Half as wide again as the title text, plus 96 pixels for the title bar's buttons: a title
      // 200 pixels wide asks for a spacer of 200 * 3 / 2 + 96 = 396 pixels.
      const int titleWidth = box.fontMetrics().horizontalAdvance(title) * 3 / 2 + 96;
      // The spacer takes a new row below everything in the box's grid and spans all its columns,
      // so it widens the box without moving the question or the buttons.
      grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                    grid->columnCount());
    }
    return box.exec() == QMessageBox::Ok;
  };
  dialogs_.tell = [window](const QString& message) { QMessageBox::warning(window, kApplicationTitle, message); };
}

void ServiceController::ToggleVerificationGroup() {
  CurrentPage* page = parts_.pages.current();
  // The group's visibility decides the direction, so the menu text set below always names the
  // opposite action.
  const bool show = page->verificationGroup()->isHidden();
  // Switched on from another page, the group is shown where it lives.
  if (show) parts_.pages.setCurrentWidget(page);
  page->ShowVerification(show);
  parts_.menu.poverkaOn->setText(show ? kHideVerification : kShowVerification);
}

void ServiceController::HideVerificationGroup() {
  parts_.pages.current()->verificationGroup()->hide();
  parts_.menu.poverkaOn->setText(kShowVerification);
}

void ServiceController::TakeSerialEntry() {
  // The serial entry is looked up by its object name; with no such control on the window the call
  // does nothing.
  const auto* serial = parts_.window.findChild<QLineEdit*>(ui::ObjectName(ctl::SerialN));
  if (!serial) return;
  // An entry that gives no caption leaves the next-serial button as it was.
  if (const auto caption = SerialCaptionFromEntry(serial->text().toStdString()))
    parts_.pages.service()->nextSerial()->setText(QString::fromStdString(*caption));
}

void ServiceController::BumpNextSerial() {
  QPushButton* button = parts_.pages.service()->nextSerial();
  // The next number is derived from the button's own text, so the button is the only running
  // counter in the window.
  const std::string next = NextSerialAfter(button->text().toStdString());
  button->setText(QString::fromStdString(next));
  // Stored in the settings as well, so the next run starts from the bumped number.
  StoreSetting(session_.settings, key::NextSerial, next);
}

void ServiceController::ShowVerificationTime() {
  // The run the time started is over as far as the window is concerned:
  // the time shows the image again, so that the next write sends a run
  // only when the engineer enters a time anew.
  ControlValues time;
  // Only the verification time is refreshed, decoded from ConfigImage; every other control keeps
  // what is shown.
  time[ctl::Poverka] = ConfigControls(dt_.images.configImage).at(ctl::Poverka);
  display_.Display().Binder().ShowValues(time);
}

bool ServiceController::EncodeControls() {
  ConfigImageBytes& image = dt_.images.configImage;
  WindowDisplay& display = display_.Display();
  bool encoded = true;
  try {
    // The calibration step works on the image before the edits are encoded into it.
    display.CalibrationStep(image);
    EncodeConfig(display.CollectEdits(), image);
  } catch (const WriteRefused& e) {
    dialogs_.tell(QString::fromUtf8(e.what()));
    encoded = false;
  }
  // Whatever went into the image, both controls of a field show it.
  display.Binder().ShowValues(TwinControls(image));
  return encoded;
}

bool ServiceController::RunImageAction(const ServiceStep& step, std::vector<DeviceField>& commandBytes) {
  // This step goes to EncodeControls; every other image step goes to ApplyImageAction below.
  if (step.action == ServiceAction::EncodeControls) return EncodeControls();
  ImageActionInputs inputs;
  const ControlValues edits = display_.Display().CollectEdits();
  // Without a verification time among the edits, the input keeps its default.
  if (const ControlValue* time = edits.Find(ctl::Poverka)) inputs.verificationTime = time->text;
  inputs.nextSerialCaption = parts_.pages.service()->nextSerial()->text().toStdString();
  inputs.localTime = LocalTimeNow();
  const ImageActionOutcome outcome = ApplyImageAction(step, inputs, dt_.images.configImage);
  // A verification started by this step shows three decimals beyond the device's own until
  // something resets the count.
  if (outcome.verificationStarted) session_.extraDecimals = 3;
  if (outcome.commandField) commandBytes.push_back(*outcome.commandField);
  if (!outcome.refusal.empty()) dialogs_.tell(QString::fromStdString(outcome.refusal));
  // The outcome alone decides whether the plan goes on; a refusal has already been shown by then.
  return outcome.proceed;
}

void ServiceController::Run(ServiceEntry entry) {
  ServiceContext context;
  // The context is a snapshot of the connection entries, the next serial, the image and whether
  // the worker is busy; PlanServiceCommand builds the steps from it.
  context.connection = connect_.Current();
  context.portText = connect_.PortText().toStdString();
  context.netAddrText = connect_.NetAddrText().toStdString();
  context.nextSerialCaption = parts_.pages.service()->nextSerial()->text().toStdString();
  context.image = &dt_.images.configImage;
  context.workerBusy = !operations_.WorkerIdle();
  const ServicePlan plan = PlanServiceCommand(entry, context);
  // A refused connection entry stops the command before anything is asked
  // or put into the image.
  if (!context.workerBusy && !operations_.ConnectionEntriesAccepted()) return;

  // Collects the fields the image steps mark as the command's own; only a configuration write is
  // handed them.
  std::vector<DeviceField> commandBytes;
  // Steps run in order: a cancelled question, a Tell, a Start or an image step that returns false
  // ends the loop, and nothing after it runs.
  for (const ServiceStep& step : plan.steps) {
    switch (step.action) {
      case ServiceAction::CancelRunning:
        // Nothing is encoded and nothing started while an operation runs.
        operations_.CancelRunning();
        return;
      case ServiceAction::Ask:
        if (!dialogs_.confirm(kConfirmTitle, QString::fromStdString(step.question))) return;
        break;
      case ServiceAction::Tell:
        dialogs_.tell(QString::fromStdString(step.question));
        return;
      case ServiceAction::Start:
        // A started command leaves cycle mode off, so the current values are no longer read again
        // and again.
        session_.cycleMode = false;
        if (plan.command != WorkerCommand::WriteConfig)
          operations_.StartCommand(plan.command, plan.target);
        else
          operations_.StartConfigWrite(plan.target, plan.writeAll, commandBytes);
        operations_.ShowBusy(QString::fromStdString(plan.caption));
        return;
      default:
        if (!RunImageAction(step, commandBytes)) return;
    }
  }
}

}  // namespace vudero
