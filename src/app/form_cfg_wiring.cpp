// SPDX-License-Identifier: Apache-2.0
// The main window's wiring: each menu item, button and dialog signal to
// the window's handler of it.

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <array>

#include "app/controllers/display_controller.h"
#include "app/display/archive_table_model.h"
#include "app/display/named_controls.h"
#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/archive_page.h"
#include "app/pages/graph_page.h"
#include "app/read_panels.h"
#include "app/title_panel.h"
#include "workflow/data_module.h"

namespace vudero {

namespace {

// Runs `action` when the bare area of a panel is pressed.
class PanelClick : public QObject {
 public:
  // Parented to the window, the filter is deleted with the window rather than with the panel it
  // watches, and it keeps its own copy of the action.
  PanelClick(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

 protected:
  // Every mouse press the filter sees runs the action, whichever button is pressed. The base
  // filter then returns false, so the event still reaches the panel unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) action_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

}  // namespace

// A read-panel button and the menu item for the same job go to the same handler with the same
// argument, so both paths behave alike. The connection dialog's signals go straight to the
// display, the worker or the visibility setters.
void TFormCfg::WireCommands() {
  // Each connection's receiver is this window, so every connection is dropped when the window is
  // destroyed; sender, signal and handler types come from each call.
  auto on = [this](auto* sender, auto signal, auto handler) { QObject::connect(sender, signal, this, handler); };
  on(panels_->buttonTek, &QPushButton::clicked, [this] { ReadTekClick(true); });
  on(menu_->readTek, &QAction::triggered, [this] { ReadTekClick(true); });
  on(panels_->buttonTekClk, &QPushButton::clicked, [this] { ReadCycleClick(); });
  on(menu_->readCycle, &QAction::triggered, [this] { ReadCycleClick(); });
  on(panels_->buttonArch, &QPushButton::clicked, [this] { ReadArchClick(); });
  on(menu_->readArch, &QAction::triggered, [this] { ReadArchClick(); });
  on(panels_->buttonTekInd, &QPushButton::clicked, [this] { ButtonTekIndClick(); });
  on(panels_->buttonTekClkInd, &QPushButton::clicked, [this] { ButtonTekClkIndClick(); });
  on(panels_->buttonArchInd, &QPushButton::clicked, [this] { ButtonArchIndClick(); });
  on(panels_->speedButtonAvtoSearch, &QPushButton::clicked, [this] { AvtoPoiskClick(true); });
  on(menu_->avtoPoisk, &QAction::triggered, [this] { AvtoPoiskClick(true); });
  on(panels_->stopButton, &QPushButton::clicked, [this] { StopButtonClick(); });
  on(menu_->open, &QAction::triggered, [this] { OpenClick(); });
  on(menu_->save, &QAction::triggered, [this] { SaveClick(); });
  on(menu_->n2, &QAction::triggered, [this] { N2Click(); });
  on(menu_->monitorMnu, &QAction::triggered, [this] { MonitorClick(); });
  // Installs the series-panel click filter and the CSV export entries, both from the menu and from
  // the tables' context menus.
  WireFileCommands();
  on(menu_->prnTek, &QAction::triggered, [this] { PrnTekClick(); });
  on(pages_->graph()->printButton(), &QPushButton::clicked, [this] { Button2Click(); });
  on(menu_->excel1, &QAction::triggered, [this] { Excel1Click(); });
  // Its buttons are found by object name, so the service page's controls must already exist when
  // this runs.
  WireServiceCommands();
  on(menu_->n4, &QAction::triggered, [this] { N4Click(); });
  on(menu_->help, &QAction::triggered, [this] { HelpClick(); });
  on(menu_->aboutMnu, &QAction::triggered, [this] { AboutMnuClick(); });
  // The three energy units are the indices 0, 1 and 2; Excel1Click stores the same index and hands
  // it to menu_->EnergyItem.
  on(menu_->setMVt, &QAction::triggered, [this] { SetEnergyUnit(0); });
  on(menu_->setGkal, &QAction::triggered, [this] { SetEnergyUnit(1); });
  on(menu_->setGJ, &QAction::triggered, [this] { SetEnergyUnit(2); });
  on(title_, &TitlePanel::SystemChosen, [this](int system) { RadioButtonS0Click(system); });

  // A new network address only changes the display's device kind here; nothing is read from the
  // device.
  on(connect_, &TFormConnect::NetAddrChanged, [this](int address) { display_->ApplyDeviceKind(address); });
  on(connect_, &TFormConnect::AutoSearchVisibilityChanged, [this](bool v) { SetAutoSearchVisible(v); });
  on(connect_, &TFormConnect::WriteUnlockChanged, [this](bool v) { SetWriteCommandsVisible(v); });
  // Both worker timing values are set together, in the order the signal carries them: attempts
  // first, then the pause in milliseconds.
  on(connect_, &TFormConnect::WorkerTimingChanged, [this](int attempts, int pauseMs) {
    dt_->worker.SetAttemptCount(attempts);
    dt_->worker.SetPauseMs(pauseMs);
  });
}

void TFormCfg::WireFileCommands() {
  // A press anywhere on the graph's series panel runs the text export.
  pages_->graph()->seriesPanel()->installEventFilter(new PanelClick(this, [this] { MakeTxtOutClick(); }));
  // Each archive table: its item of "Экспорт в CSV" and its context menu.
  constexpr std::array<ArchiveTableKind, 4> kinds{ArchiveTableKind::Hourly, ArchiveTableKind::Daily,
                                                  ArchiveTableKind::Monthly, ArchiveTableKind::Events};
  // This array, kinds and menu_->csvTables share one index: for example, i = 1 ties csvTables[1]
  // and the days page to ArchiveTableKind::Daily.
  const std::array<ArchivePage*, 4> pages{pages_->hours(), pages_->days(), pages_->months(), pages_->events()};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const ArchiveTableKind kind = kinds[i];
    // kind is captured by value, so each lambda keeps its own table kind after the loop moves on.
    connect(menu_->csvTables[i], &QAction::triggered, this, [this, kind] { ExportCsvClick(kind); });
    ArchiveTableView* view = pages[i]->view();
    // With CustomContextMenu the view emits customContextMenuRequested instead of showing a menu
    // of its own.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, kind](const QPoint& at) {
      // The menu lives on the stack and exec blocks until it closes, so a new menu is built and
      // destroyed for each request.
      QMenu menu(view);
      connect(menu.addAction(QString::fromUtf8(kCsvMenuItem)), &QAction::triggered, this,
              [this, kind] { ExportCsvClick(kind); });
      // The requested point is in viewport coordinates, so it is mapped from the viewport, not the
      // view, to open the menu under the cursor.
      menu.exec(view->viewport()->mapToGlobal(at));
    });
  }
}

void TFormCfg::WireServiceCommands() {
  auto on = [this](QAction* action, auto handler) { QObject::connect(action, &QAction::triggered, this, handler); };
  on(menu_->writeCfg, [this] { WriteCfgClick(ServiceEntry::MenuWrite); });
  on(menu_->reWriteCfg, [this] { WriteCfgClick(ServiceEntry::MenuRewriteAll); });
  on(menu_->poverkaOn, [this] { PoverkaOnClick(); });
  QObject::connect(panels_->speedButtonSave, &QPushButton::clicked, this,
                   [this] { WriteCfgClick(ServiceEntry::ReadPanelWrite); });

  // findChild searches all of the window's descendants by object name.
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
      // isModified is set only by user edits, so leaving the field untouched or setting its text
      // in code does not call SerialNClick. Clearing the flag means the next editingFinished needs
      // a new edit.
      if (!serial->isModified()) return;
      serial->setModified(false);
      SerialNClick();
    });
}

}  // namespace vudero
