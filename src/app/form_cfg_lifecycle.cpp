// SPDX-License-Identifier: Apache-2.0
// The main window's life: first showing (settings, access, dialog), closing
// (cancel and a bounded wait), files dropped on it, settings it writes.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <thread>

#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/current_page.h"
#include "app/pages/service_page.h"
#include "app/select_read_mode.h"
#include "app/status_sink.h"
#include "app/traffic_monitor.h"
#include "settings/access.h"
#include "settings/stored_secrets.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"

namespace vudero {

namespace {
constexpr int kCloseChecks = 200;
}

void TFormCfg::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  FormShow();
}

void TFormCfg::setVisible(bool visible) {
  if (visible && !placedOnce_) {
    placedOnce_ = true;
    if (programDir_.empty()) programDir_ = QCoreApplication::applicationDirPath().toStdString() + "/";
    settings_ = LocateSettings(programDir_);
    placement_ = ReadWindowPlacement(settings_.Open());
    PlaceOnScreen(placement_);
  }
  QMainWindow::setVisible(visible);
}

void TFormCfg::FormShow() {
  // The title is the window's own: Qt would append an application display
  // name to this and every other title.
  setWindowTitle(kShownTitle);
  dt_->ProgramDir = programDir_;
  ProtectStoredSecrets(settings_, *access_);
  const WindowPlacement& placement = placement_;

  startup_ = ReadStartupSettings(settings_.Open());
  energyUnit_ = startup_.energyUnit;
  menu_->EnergyItem(energyUnit_)->setChecked(true);
  dt_->Worker.SetPauseMs(startup_.pauseMs);
  dt_->Worker.SetAttemptCount(startup_.attemptCount);

  pages_->SetPageVisible(pages_->service(), access_->ServiceWordMatches(startup_.serviceWord));
  // The number the last serial-number write left for the next device.
  pages_->service()->nextSerial()->setText(QString::fromStdString(startup_.nextSerial));

  // Without a settings file the reload gives address 1 and the default PIN.
  connect_->SetSettingsLocation(settings_);
  connect_->ButtonCancelClick(false);

  extraDecimals_ = 0;
  pages_->setCurrentWidget(pages_->current());
  pages_->ShowPageNamed(QString::fromStdString(placement.activePage));

  SetWriteCommandsVisible(connect_->PinUnlocksWrite());
  // An access file this user may not read hides the writes and the service
  // page just as no access file does; say so rather than leave it a puzzle.
  if (const std::string notice = UnreadableAccessNotice(*access_); !notice.empty())
    setWindowTitle(QString::fromStdString(ErrorCaption(notice, std::chrono::system_clock::now())));

  // The device may still be starting up with the program; give it time
  // before the first display, with the window already on the screen and
  // answering.
  if (startupPauseMs_ > 0)
    startupPause_->start(startupPauseMs_);
  else
    FirstDisplay();
}

void TFormCfg::FirstDisplay() {
  // A read started during the pause fills the display itself when it ends.
  if (!WorkerIdle()) return;
  ChSys();
}

bool TFormCfg::FirstDisplayPending() const { return !shownOnce_ || startupPause_->isActive(); }

void TFormCfg::closeEvent(QCloseEvent* event) {
  FormClose();
  QMainWindow::closeEvent(event);
}

void TFormCfg::FormClose() {
  RememberPlacement();
  // The dialogs belong to the window and go with it.
  if (connect_) connect_->close();
  if (selectReadMode_ && selectReadMode_->isVisible()) selectReadMode_->reject();
  cycleMode_ = false;
  startupPause_->stop();
  if (statusSink_) statusSink_->Close();
  if (!dt_) return;
  dt_->Worker.CancelCommand();
  for (int i = 0; i < kCloseChecks && !WorkerIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  dt_->Worker.CancelCommand();
  timer1_->stop();
}

void TFormCfg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormCfg::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) names << url.toLocalFile();
  FilesDropped(names);
  event->acceptProposedAction();
}

void TFormCfg::FilesDropped(const QStringList& names) {
  for (const QString& name : names) {
    setWindowTitle(name);
    if (!name.contains(".qvw")) continue;
    if (openDataFile_)
      openDataFile_(name);
    else
      LoadDataFile(name);
  }
}

void TFormCfg::N2Click() {
  dt_->ProgramDir = programDir_;
  connect_->show();
  connect_->raise();
}

void TFormCfg::MonitorClick() {
  if (!monitor_) monitor_ = new TrafficMonitor(dt_->Frames, dt_->Worker, this);
  monitor_->show();
  monitor_->raise();
}

void TFormCfg::N4Click() { selectReadMode_->exec(); }

void TFormCfg::SetEnergyUnit(int unit) {
  energyUnit_ = unit;
  menu_->EnergyItem(unit)->setChecked(true);
  ChSys();
  StoreSetting(settings_, key::GKal, std::to_string(unit));
}

void TFormCfg::BumpNextSerial() {
  QPushButton* button = pages_->service()->nextSerial();
  const std::string next = NextSerialAfter(button->text().toStdString());
  button->setText(QString::fromStdString(next));
  StoreSetting(settings_, key::NextSerial, next);
}

}  // namespace vudero
