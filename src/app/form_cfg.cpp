// SPDX-License-Identifier: Apache-2.0
#include "app/form_cfg.h"

#include <QAction>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/display_controller.h"
#include "app/controllers/file_controller.h"
#include "app/controllers/help_controller.h"
#include "app/controllers/operation_controller.h"
#include "app/controllers/print_controller.h"
#include "app/controllers/report_controller.h"
#include "app/controllers/service_controller.h"
#include "app/display/named_controls.h"
#include "app/form_connect.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/graph_page.h"
#include "app/read_panels.h"
#include "app/status_sink.h"
#include "app/title_panel.h"
#include "workflow/data_module.h"

namespace vudero {

TFormCfg::TFormCfg(QWidget* parent) : QMainWindow(parent) {
  ui::NameObject(this, ctl::FormCfg);
  // Every number is formatted and parsed with a point.
  QLocale::setDefault(QLocale::c());
  // Runs after the C locale becomes the default, so every widget built here formats with it.
  BuildWindow();
  setAcceptDrops(true);
}

// The timer is stopped first so that no tick reaches the handlers during teardown. `display_` and
// `statusSink_` are checked because they exist only once `Attach` has run, while `timer1_` is
// always made by the constructor.
TFormCfg::~TFormCfg() {
  timer1_->stop();
  if (display_) display_->CancelStartupPause();
  if (statusSink_) statusSink_->Close();
}

void TFormCfg::BuildWindow() {
  // `menuOwner_` owns the menu, and `menu_` is the plain pointer the rest of the window uses.
  menuOwner_ = std::make_unique<MainMenu>(menuBar());
  menu_ = menuOwner_.get();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  title_ = new TitlePanel(central);
  panels_ = new ReadPanels(central);
  pages_ = new MainPages(central);
  layout->addWidget(title_);
  layout->addWidget(panels_);
  // Stretch factor 1 gives the pages all the extra height; the title and read panels keep their
  // hinted size.
  layout->addWidget(pages_, 1);
  // The pages keep their room while hidden (no device data): the window's
  // minimum size is the same before the first read and after it.
  QSizePolicy pagesPolicy = pages_->sizePolicy();
  pagesPolicy.setRetainSizeWhenHidden(true);
  pages_->setSizePolicy(pagesPolicy);
  setCentralWidget(central);

  timer1_ = new QTimer(this);
  ui::NameObject(timer1_, ctl::Timer1);
  // The interval is set but the timer is not started here; it is handed to the operation
  // controller.
  timer1_->setInterval(10);
  connect(timer1_, &QTimer::timeout, this, &TFormCfg::Timer1Timer);

  // "Экспорт в Excel часовые..." is never shown and never runs.
  menu_->excel2->setEnabled(false);
}

void TFormCfg::Attach(DataModule& dt, TFormConnect& connect, TSelectReadMode& selectReadMode,
                      const AccessConfig& access) {
  // The pointers are stored before the controllers are made, because `MakeControllers`
  // dereferences them.
  dt_ = &dt;
  connect_ = &connect;
  selectReadMode_ = &selectReadMode;
  access_ = &access;
  statusSink_ = std::make_unique<UiStatusSink>(this);
  // The worker keeps its own copy: it may outlive the window at exit.
  dt_->worker.SetStatusSink([sink = *statusSink_](const std::string& caption) { sink(caption); });
  MakeControllers(access);
  WireCommands();
}

void TFormCfg::MakeControllers(const AccessConfig& access) {
  // The order of construction matters: each later controller takes references to those before it,
  // e.g. services need `*operations_`. `SetWriteCompletion` links operations back to services only
  // once services exist.
  display_ = std::make_unique<DisplayController>(DisplayController::Parts{*this, *pages_, *title_, *panels_}, *dt_,
                                                 *connect_, session_, caption_);
  operations_ = std::make_unique<OperationController>(OperationController::Parts{*panels_, *timer1_}, *dt_, *connect_,
                                                      *selectReadMode_, session_, *display_, caption_);
  services_ = std::make_unique<ServiceController>(ServiceController::Parts{*this, *pages_, *menu_}, *dt_, *connect_,
                                                  session_, *display_, *operations_);
  operations_->SetWriteCompletion(*services_);
  files_ = std::make_unique<FileController>(*this, *dt_, session_, *display_, caption_);
  reports_ = std::make_unique<ReportController>(ReportController::Parts{*this, *pages_, *menu_}, *dt_, access, session_,
                                                *display_, caption_);
  // The print controller gets the graph page's chart, which the pages built in `BuildWindow`.
  printing_ = std::make_unique<PrintController>(*this, *pages_->graph()->chart(), *display_, caption_);
  help_ = std::make_unique<HelpController>(*this, session_.programDir, *dt_, *display_);
}

// The save button and both write menu items are shown or hidden together.
void TFormCfg::SetWriteCommandsVisible(bool visible) {
  panels_->speedButtonSave->setVisible(visible);
  menu_->writeCfg->setVisible(visible);
  menu_->reWriteCfg->setVisible(visible);
}

// The auto-search menu item and its button are shown or hidden together.
void TFormCfg::SetAutoSearchVisible(bool visible) {
  menu_->avtoPoisk->setVisible(visible);
  panels_->speedButtonAvtoSearch->setVisible(visible);
}

}  // namespace vudero
