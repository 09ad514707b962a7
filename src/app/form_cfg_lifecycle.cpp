// SPDX-License-Identifier: Apache-2.0
// The main window's life: first showing (settings, access, dialog), closing
// (cancel and a bounded wait), files dropped on it, settings it writes,
// the dialogs and windows it opens.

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

#include "app/controllers/display_controller.h"
#include "app/controllers/window_placer.h"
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
    std::string& programDir = session_.programDir;
    if (programDir.empty()) programDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    session_.settings = LocateSettings(programDir);
    placement_ = ReadWindowPlacement(session_.settings.Open());
    PlaceOnScreen(*this, *pages_->tabBar(), placement_);
  }
  QMainWindow::setVisible(visible);
}

void TFormCfg::FormShow() {
  // The title is the window's own: Qt would append an application display
  // name to this and every other title.
  setWindowTitle(kShownTitle);
  dt_->programDir = session_.programDir;
  ProtectStoredSecrets(session_.settings, *access_);
  const WindowPlacement& placement = placement_;

  const StartupSettings& startup = session_.startup = ReadStartupSettings(session_.settings.Open());
  session_.energyUnit = startup.energyUnit;
  menu_->EnergyItem(session_.energyUnit)->setChecked(true);
  dt_->worker.SetPauseMs(startup.pauseMs);
  dt_->worker.SetAttemptCount(startup.attemptCount);

  pages_->SetPageVisible(pages_->service(), access_->ServiceWordMatches(startup.serviceWord));
  // The number the last serial-number write left for the next device.
  pages_->service()->nextSerial()->setText(QString::fromStdString(startup.nextSerial));

  // Without a settings file the reload gives address 1 and the default PIN.
  connect_->SetSettingsLocation(session_.settings);
  connect_->ButtonCancelClick(false);

  session_.extraDecimals = 0;
  pages_->setCurrentWidget(pages_->current());
  pages_->ShowPageNamed(QString::fromStdString(placement.activePage));

  SetWriteCommandsVisible(connect_->PinUnlocksWrite());
  // An access file this user may not read hides the writes and the service
  // page just as no access file does; say so rather than leave it a puzzle.
  if (const std::string notice = UnreadableAccessNotice(*access_); !notice.empty()) caption_.ShowError(notice);

  display_->BeginStartupPause(startupPauseMs_);
}

bool TFormCfg::FirstDisplayPending() const { return !shownOnce_ || (display_ && display_->StartupPauseRunning()); }

void TFormCfg::closeEvent(QCloseEvent* event) {
  FormClose();
  QMainWindow::closeEvent(event);
}

void TFormCfg::FormClose() {
  RememberPlacement();
  // The dialogs belong to the window and go with it.
  if (connect_) connect_->close();
  if (selectReadMode_ && selectReadMode_->isVisible()) selectReadMode_->reject();
  session_.cycleMode = false;
  if (display_) display_->CancelStartupPause();
  if (statusSink_) statusSink_->Close();
  if (!dt_) return;
  dt_->worker.CancelCommand();
  for (int i = 0; i < kCloseChecks && !dt_->worker.Suspended(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  dt_->worker.CancelCommand();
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
  dt_->programDir = session_.programDir;
  connect_->show();
  connect_->raise();
}

void TFormCfg::MonitorClick() {
  if (!monitor_) monitor_ = new TrafficMonitor(dt_->frames, dt_->worker, this);
  monitor_->show();
  monitor_->raise();
}

void TFormCfg::N4Click() { selectReadMode_->exec(); }

void TFormCfg::SetEnergyUnit(int unit) {
  session_.energyUnit = unit;
  menu_->EnergyItem(unit)->setChecked(true);
  ChSys();
  StoreSetting(session_.settings, key::GKal, std::to_string(unit));
}

void TFormCfg::RememberPlacement() {
  // A first start keeps no settings file of its own until the connection
  // is stored: its absence is what tells start-up to use address 1.
  if (!shownOnce_ || !session_.settings.Exists()) return;
  StoreWindowPlacement(session_.settings, PlacementOf(*this, pages_->currentWidget()->objectName().toStdString()));
}

}  // namespace vudero
