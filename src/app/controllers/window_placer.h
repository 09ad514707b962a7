// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the main window opens and what of it is remembered between runs:
// its size, its place and the page shown.

#include <string>

#include "settings/window_placement.h"

class QMainWindow;
class QTabBar;

namespace vudero {

// Sizes and moves `window` before it is made, so that the window manager
// puts its frame where `placement` says; wide enough for every tab of
// `tabs` when the screen allows it.
void PlaceOnScreen(QMainWindow& window, const QTabBar& tabs, const WindowPlacement& placement);

// The placement to store as the window stands now.
WindowPlacement PlacementOf(const QMainWindow& window, const std::string& activePage);

}  // namespace vudero
