// SPDX-License-Identifier: Apache-2.0
#include "app/form_cfg.h"

#include <QAction>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "app/form_connect.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/read_panels.h"
#include "app/status_sink.h"
#include "app/title_panel.h"
#include "workflow/data_module.h"

namespace vudero {

TFormCfg::TFormCfg(QWidget* parent) : QMainWindow(parent) {
  ui::NameObject(this, ctl::FormCfg);
  // Every number is formatted and parsed with a point.
  QLocale::setDefault(QLocale::c());
  BuildWindow();
  setAcceptDrops(true);
}

TFormCfg::~TFormCfg() {
  timer1_->stop();
  if (statusSink_) statusSink_->Close();
}

void TFormCfg::BuildWindow() {
  menuOwner_ = std::make_unique<MainMenu>(menuBar());
  menu_ = menuOwner_.get();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  title_ = new TitlePanel(central);
  panels_ = new ReadPanels(central);
  pages_ = new MainPages(central);
  layout->addWidget(title_);
  layout->addWidget(panels_);
  layout->addWidget(pages_, 1);
  // The pages keep their room while hidden (no device data): the window's
  // minimum size is the same before the first read and after it.
  QSizePolicy pagesPolicy = pages_->sizePolicy();
  pagesPolicy.setRetainSizeWhenHidden(true);
  pages_->setSizePolicy(pagesPolicy);
  setCentralWidget(central);

  timer1_ = new QTimer(this);
  ui::NameObject(timer1_, ctl::Timer1);
  timer1_->setInterval(10);
  connect(timer1_, &QTimer::timeout, this, &TFormCfg::Timer1Timer);
  startupPause_ = new QTimer(this);
  startupPause_->setSingleShot(true);
  connect(startupPause_, &QTimer::timeout, this, &TFormCfg::FirstDisplay);

  // "Экспорт в Excel часовые..." is never shown and never runs.
  menu_->excel2->setEnabled(false);
}

void TFormCfg::Attach(DataModule& dt, TFormConnect& connect, TSelectReadMode& selectReadMode,
                      const AccessConfig& access) {
  dt_ = &dt;
  connect_ = &connect;
  selectReadMode_ = &selectReadMode;
  access_ = &access;
  statusSink_ = std::make_unique<UiStatusSink>(this);
  // The worker keeps its own copy: it may outlive the window at exit.
  dt_->Worker.SetStatusSink([sink = *statusSink_](const std::string& caption) { sink(caption); });
  WireCommands();
}

void TFormCfg::WireCommands() {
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
  WireFileCommands();
  WirePrintCommands();
  WireReportCommands();
  WireServiceCommands();
  on(menu_->n4, &QAction::triggered, [this] { N4Click(); });
  on(menu_->help, &QAction::triggered, [this] { HelpClick(); });
  on(menu_->aboutMnu, &QAction::triggered, [this] { AboutMnuClick(); });
  on(menu_->setMVt, &QAction::triggered, [this] { SetEnergyUnit(0); });
  on(menu_->setGkal, &QAction::triggered, [this] { SetEnergyUnit(1); });
  on(menu_->setGJ, &QAction::triggered, [this] { SetEnergyUnit(2); });
  on(title_, &TitlePanel::SystemChosen, [this](int system) { RadioButtonS0Click(system); });

  on(connect_, &TFormConnect::NetAddrChanged, [this](int address) { ApplyDeviceKind(address); });
  on(connect_, &TFormConnect::AutoSearchVisibilityChanged, [this](bool v) { SetAutoSearchVisible(v); });
  on(connect_, &TFormConnect::WriteUnlockChanged, [this](bool v) { SetWriteCommandsVisible(v); });
  on(connect_, &TFormConnect::WorkerTimingChanged, [this](int attempts, int pauseMs) {
    dt_->Worker.SetAttemptCount(attempts);
    dt_->Worker.SetPauseMs(pauseMs);
  });
}

void TFormCfg::SetWriteCommandsVisible(bool visible) {
  panels_->speedButtonSave->setVisible(visible);
  menu_->writeCfg->setVisible(visible);
  menu_->reWriteCfg->setVisible(visible);
}

void TFormCfg::SetAutoSearchVisible(bool visible) {
  menu_->avtoPoisk->setVisible(visible);
  panels_->speedButtonAvtoSearch->setVisible(visible);
}

}  // namespace vudero
