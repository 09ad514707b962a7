// SPDX-License-Identifier: Apache-2.0
#include "app/main_pages.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include "app/pages/archive_page.h"
#include "app/pages/config_page.h"
#include "app/pages/current_page.h"
#include "app/pages/graph_page.h"
#include "app/pages/indicator_page.h"
#include "app/pages/page_names.h"
#include "app/pages/service_page.h"

#include "app/display/named_controls.h"

namespace vudero {

// Creates every page first, then adds the tabs in a fixed order; that order sets the tab indexes
// that StepPage walks and that the page list shows.
MainPages::MainPages(QWidget* parent) : QTabWidget(parent) {
  ui::NameObject(this, ctl::PageControl1);
  using namespace pages;
  current_ = new CurrentPage(this);
  config_ = new ConfigPage(this);
  indicator_ = new IndicatorPage(this);
  // The four archive pages share one class and differ only in the page and grid names passed in.
  hours_ = new ArchivePage(ctl::TabSheetHour, ctl::StringGridArhHour, this);
  days_ = new ArchivePage(ctl::TabSheetDay, ctl::StringGridArhDay, this);
  months_ = new ArchivePage(ctl::TabSheetMon, ctl::StringGridArhMon, this);
  events_ = new ArchivePage(ctl::TabSheetEvents, ctl::StringGridE, this);
  graph_ = new GraphPage(this);
  service_ = new ServicePage(this);
  addTab(current_, kCurrentCaption);
  addTab(config_, kConfigCaption);
  addTab(indicator_, kIndicatorCaption);
  addTab(hours_, kHourCaption);
  addTab(days_, kDayCaption);
  addTab(months_, kMonthCaption);
  addTab(events_, kEventsCaption);
  addTab(graph_, kGraphCaption);
  addTab(service_, kServiceCaption);

  // Every tab stays reachable: arrows when the bar is narrower than its
  // tabs, and the keys of the window from any control in it.
  setUsesScrollButtons(true);
  // Captions are never shortened, so a narrow bar shows scroll arrows and, through
  // ShowPageListWhenNeeded, the corner list instead of cut-off text.
  tabBar()->setElideMode(Qt::ElideNone);
  // and, while the tabs do not all fit, a list of every page in the corner.
  pageListButton_ = new QToolButton(this);
  // The button starts hidden and out of the corner; ShowPageListWhenNeeded puts it there when the
  // tabs stop fitting. It never takes focus, so opening the list leaves the keyboard on the
  // current control.
  pageListButton_->setText("…");
  pageListButton_->setToolTip("Все страницы");
  pageListButton_->setAutoRaise(true);
  pageListButton_->setPopupMode(QToolButton::InstantPopup);
  pageListButton_->setFocusPolicy(Qt::NoFocus);
  pageListButton_->hide();
  pageList_ = new QMenu(pageListButton_);
  pageListButton_->setMenu(pageList_);
  // The list is rebuilt each time it opens, so it always reflects the current page and which tabs
  // are hidden at that moment.
  connect(pageList_, &QMenu::aboutToShow, this, &MainPages::FillPageList);
  // Each entry pairs the keys with a direction: +1 for the next page, -1 for the previous one.
  // Backward has both Backtab and Tab with Shift, because Qt may report Shift+Tab as Key_Backtab.
  const std::pair<QList<QKeySequence>, int> steps[] = {
      {{QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1},
      {{QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
       -1}};
  for (const auto& [keys, step] : steps) {
    auto* shortcut = new QShortcut(this);
    shortcut->setKeys(keys);
    // A window-wide context lets the keys work from any control in the window, not only when the
    // tab bar has focus.
    shortcut->setContext(Qt::WindowShortcut);
    // The init-capture copies step, since the structured binding is not captured directly.
    connect(shortcut, &QShortcut::activated, this, [this, step = step] { StepPage(step); });
  }
}

// A new width can change whether the tabs fit, so the corner button is checked again after each
// resize.
void MainPages::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  ShowPageListWhenNeeded();
}

void MainPages::ShowPageListWhenNeeded() {
  // The tabs fit when the bar's preferred width is no more than the widget width less the frame on
  // both sides; for example, with width 800 and a frame of 2, up to 796 pixels fit.
  const bool tabsFit = tabBar()->sizeHint().width() <= width() - 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const bool shown = cornerWidget(Qt::TopRightCorner) != nullptr;
  // Nothing changes when the button's presence already matches: shown while the tabs don't fit, or
  // absent while they do.
  if (shown != tabsFit) return;
  // A corner widget takes its room from the tabs even while hidden.
  setCornerWidget(tabsFit ? nullptr : pageListButton_, Qt::TopRightCorner);
  pageListButton_->setVisible(!tabsFit);
}

// Clears the previous entries, then adds one checkable entry per visible tab, checked for the
// current one. Each entry holds its tab index by value.
void MainPages::FillPageList() {
  pageList_->clear();
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    QAction* page = pageList_->addAction(tabText(i));
    page->setCheckable(true);
    page->setChecked(i == currentIndex());
    connect(page, &QAction::triggered, this, [this, i] { setCurrentIndex(i); });
  }
}

// Goes by the page widget's objectName, not the tab caption; a matching but hidden page counts as
// not found.
bool MainPages::ShowPageNamed(const QString& objectName) {
  for (int i = 0; i < count(); ++i) {
    if (widget(i)->objectName() != objectName || !isTabVisible(i)) continue;
    setCurrentIndex(i);
    return true;
  }
  return false;
}

// Tries every other tab once, going further in the chosen direction and wrapping at the ends;
// hidden or disabled tabs are skipped, and with none left the current page stays.
void MainPages::StepPage(int step) {
  for (int i = 1; i < count(); ++i) {
    // The sum is taken modulo twice because C++ % keeps the sign of a negative operand. For
    // example, with 9 tabs, current 0 and step -1: (0 - 1) % 9 is -1, plus 9 is 8, and 8 % 9 is 8.
    const int index = ((currentIndex() + step * i) % count() + count()) % count();
    if (isTabVisible(index) && isTabEnabled(index)) {
      setCurrentIndex(index);
      return;
    }
  }
}

// The archive views come in the same order as csvTables: hours, days, months, events.
WindowViews MainPages::Views() {
  WindowViews views;
  views.pages = this;
  views.servicePage = service_;
  views.verification = current_->verificationGroup();
  views.archives = {hours_->view(), days_->view(), months_->view(), events_->view()};
  views.chart = graph_->chart();
  return views;
}

// Hiding or showing a tab changes the bar's preferred width, so the corner button is checked again
// straight away.
void MainPages::SetPageVisible(QWidget* page, bool visible) {
  setTabVisible(indexOf(page), visible);
  ShowPageListWhenNeeded();
}

bool MainPages::IsPageVisible(QWidget* page) const { return isTabVisible(indexOf(page)); }

}  // namespace vudero
