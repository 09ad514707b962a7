// SPDX-License-Identifier: Apache-2.0
// Where the main window opens and what it remembers when it closes: its
// size, its place and the page shown, in the settings file.

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTabBar>

#include "app/form_cfg.h"
#include "app/main_pages.h"

namespace vudero {

namespace {

// Room for the window manager's frame while it is not known yet.
constexpr WindowExtent kFrameAllowance{8, 32};
// The height a first start asks for; the screen may give less.
constexpr int kPreferredHeight = 900;

WindowRect RectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

void TFormCfg::PlaceOnScreen(const WindowPlacement& placement) {
  QScreen* screen = nullptr;
  if (placement.normal) screen = QGuiApplication::screenAt(QPoint(placement.normal->x, placement.normal->y));
  if (!screen) screen = this->screen();
  if (!screen) return;
  // The window is not made yet (see setVisible): its sizes need its style.
  ensurePolished();

  // Wide enough for every tab of the pages, when the screen allows it.
  const QMargins margins = centralWidget()->layout()->contentsMargins();
  const int tabsWidth = pages_->tabBar()->sizeHint().width() + margins.left() + margins.right() +
                        2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const QSize minimum = minimumSizeHint();
  const WindowExtent preferred{std::max(sizeHint().width(), tabsWidth), kPreferredHeight};
  const QRect frame = frameGeometry();
  const WindowExtent frameExtent =
      frame.size() != size() ? WindowExtent{frame.width() - width(), frame.height() - height()} : kFrameAllowance;
  const WindowRect r = PlaceWindow(placement.normal, RectOf(screen->availableGeometry()), preferred,
                                   {minimum.width(), minimum.height()}, frameExtent);
  resize(r.width, r.height);
  // Moved before the window is made, the point is the frame's corner: the
  // window manager puts the frame there, as RememberPlacement stores it.
  move(r.x, r.y);
  if (placement.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormCfg::RememberPlacement() {
  // A first start keeps no settings file of its own until the connection
  // is stored: its absence is what tells start-up to use address 1.
  if (!shownOnce_ || !settings_.Exists()) return;
  WindowPlacement placement;
  placement.maximized = isMaximized();
  // A maximised window keeps the rectangle it had before.
  if (!isMaximized() && !isMinimized() && !isFullScreen())
    placement.normal = WindowRect{pos().x(), pos().y(), width(), height()};
  placement.activePage = pages_->currentWidget()->objectName().toStdString();
  StoreWindowPlacement(settings_, placement);
}

}  // namespace vudero
