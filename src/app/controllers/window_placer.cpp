// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/window_placer.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTabBar>

namespace vudero {

namespace {

// Room for the window manager's frame while it is not known yet.
constexpr WindowExtent kFrameAllowance{8, 32};
// The height a first start asks for; the screen may give less.
constexpr int kPreferredHeight = 900;

WindowRect RectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

void PlaceOnScreen(QMainWindow& window, const QTabBar& tabs, const WindowPlacement& placement) {
  QScreen* screen = nullptr;
  if (placement.normal) screen = QGuiApplication::screenAt(QPoint(placement.normal->x, placement.normal->y));
  if (!screen) screen = window.screen();
  if (!screen) return;
  // The window is not made yet: its sizes need its style.
  window.ensurePolished();

  // Wide enough for every tab of the pages, when the screen allows it.
  const QMargins margins = window.centralWidget()->layout()->contentsMargins();
  const int tabsWidth = tabs.sizeHint().width() + margins.left() + margins.right() +
                        2 * window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const QSize minimum = window.minimumSizeHint();
  const WindowExtent preferred{std::max(window.sizeHint().width(), tabsWidth), kPreferredHeight};
  const QRect frame = window.frameGeometry();
  const WindowExtent frameExtent = frame.size() != window.size()
                                       ? WindowExtent{frame.width() - window.width(), frame.height() - window.height()}
                                       : kFrameAllowance;
  const WindowRect r = PlaceWindow(placement.normal, RectOf(screen->availableGeometry()), preferred,
                                   {minimum.width(), minimum.height()}, frameExtent);
  window.resize(r.width, r.height);
  // Moved before the window is made, the point is the frame's corner: the
  // window manager puts the frame there, as PlacementOf reads it.
  window.move(r.x, r.y);
  if (placement.maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowPlacement PlacementOf(const QMainWindow& window, const std::string& activePage) {
  WindowPlacement placement;
  placement.maximized = window.isMaximized();
  // A maximised window keeps the rectangle it had before.
  if (!window.isMaximized() && !window.isMinimized() && !window.isFullScreen())
    placement.normal = WindowRect{window.pos().x(), window.pos().y(), window.width(), window.height()};
  placement.activePage = activePage;
  return placement;
}

}  // namespace vudero
