// SPDX-License-Identifier: Apache-2.0
// "Справка" and "Версия": the user help that fits the device read last,
// in the program's help window, and the About window.

#include <QCoreApplication>
#include <QMessageBox>

#include "app/about_box.h"
#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/help_window.h"
#include "version/program_version.h"
#include "workflow/build_date.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/help_files.h"

namespace vudero {

namespace {

// What the display left for an About label; `fallback` before any pass wrote it.
QString AboutText(const DisplayState& state, const ControlName& name, const char* fallback) {
  const ControlValue* value = state.controls.Find(name);
  return QString::fromStdString(value ? value->text : std::string(fallback));
}

}  // namespace

void TFormCfg::HelpClick() {
  const QString path = QString::fromStdString(HelpFilePath(programDir_, dt_->Images));
  if (!helpWindow_) helpWindow_ = new HelpWindow(this);
  if (!helpWindow_->ShowFile(path)) {
    QMessageBox::warning(this, kApplicationTitle, "Невозможно открыть файл справки");
    return;
  }
  helpWindow_->show();
  helpWindow_->raise();
  helpWindow_->activateWindow();
}

TAboutBox& TFormCfg::AboutBox() {
  if (!aboutBox_) {
    aboutBox_ = new TAboutBox(this);
    aboutBox_->SetMaker(LoadMakerContacts(programDir_));
  }
  return *aboutBox_;
}

void TFormCfg::AboutMnuClick() {
  const std::string programFile =
      programFile_.empty() ? QCoreApplication::applicationFilePath().toStdString() : programFile_;
  TAboutBox& box = AboutBox();
  box.SetProgramTexts(kProgramVersion, QString::fromStdString(BuildDateText(programFile, kSourceDateEpoch)));
  const DisplayState& state = Display().State();
  box.SetDeviceTexts(AboutText(state, ctl::Label5, "теплосчётчиков ВРТ"), AboutText(state, ctl::VerPO, ""));
  box.exec();
}

}  // namespace vudero
