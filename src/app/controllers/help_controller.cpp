// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/help_controller.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/about_box.h"
#include "app/controllers/display_controller.h"
#include "app/display/window_display.h"
#include "app/help_window.h"
#include "settings/maker_contacts.h"
#include "version/program_version.h"
#include "workflow/build_date.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/help_files.h"

namespace vudero {

namespace {

// What the display left for an About label; `fallback` before any pass wrote it.
QString AboutText(const DisplayState& state, const ControlName& name, const char* fallback) {
  // Find gives null when no pass has set the control; the fallback is then shown. For example,
  // before any display, VerPO yields an empty label.
  const ControlValue* value = state.controls.Find(name);
  return QString::fromStdString(value ? value->text : std::string(fallback));
}

}  // namespace

HelpController::HelpController(QWidget& window, const std::string& programDir, DataModule& dt,
                               DisplayController& display)
    : window_(window), programDir_(programDir), dt_(dt), display_(display) {}

void HelpController::ShowHelp() {
  // The path is chosen from the program folder and the current images, so the help follows the
  // device whose data is loaded.
  const QString path = QString::fromStdString(HelpFilePath(programDir_, dt_.images));
  // The window is created once, as a child of the main window, and reused on later calls.
  if (!helpWindow_) helpWindow_ = new HelpWindow(&window_);
  // If the file cannot be shown, only a warning appears; the window is kept but is not brought up.
  if (!helpWindow_->ShowFile(path)) {
    QMessageBox::warning(&window_, kApplicationTitle, "Невозможно открыть файл справки");
    return;
  }
  helpWindow_->show();
  helpWindow_->raise();
  helpWindow_->activateWindow();
}

TAboutBox& HelpController::AboutBox() {
  if (!aboutBox_) {
    aboutBox_ = new TAboutBox(&window_);
    aboutBox_->SetMaker(LoadMakerContacts(programDir_));
  }
  return *aboutBox_;
}

void HelpController::ShowAbout() {
  // An empty program file set by SetProgramFile falls back to the running executable.
  const std::string programFile =
      programFile_.empty() ? QCoreApplication::applicationFilePath().toStdString() : programFile_;
  TAboutBox& box = AboutBox();
  // The texts are set on every showing, so the one About box always reflects the latest display
  // pass.
  box.SetProgramTexts(kProgramVersion, QString::fromStdString(BuildDateText(programFile, kSourceDateEpoch)));
  // Display() may create the display here; with no pass yet, the device labels take their
  // fallbacks.
  const DisplayState& state = display_.Display().State();
  box.SetDeviceTexts(AboutText(state, ctl::Label5, "теплосчётчиков ВРТ"), AboutText(state, ctl::VerPO, ""));
  box.exec();
}

}  // namespace vudero
