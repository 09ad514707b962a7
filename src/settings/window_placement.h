// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's place between runs: its rectangle, whether it was
// maximised and the page last shown, kept in the settings file beside the
// other keys, and where the window opens on the screen it finds.

#include <optional>
#include <string>

#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace vudero {

// x, y: the top-left corner of the window with its frame; width, height:
// the size of its contents.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

struct WindowExtent {
  int width = 0;
  int height = 0;
};

struct WindowPlacement {
  std::optional<WindowRect> normal;  // the window's rectangle when not maximised
  bool maximized = false;
  std::string activePage;  // objectName of the page; empty: the first page
};

// A missing or malformed rectangle gives no rectangle.
WindowPlacement ReadWindowPlacement(const IniFile& ini);
// Stores the three keys and saves at once; false when it cannot be saved.
bool StoreWindowPlacement(const SettingsLocation& where, const WindowPlacement& placement);

// The rectangle "x,y,width,height" as the settings file holds it.
std::string WindowRectText(const WindowRect& r);
std::optional<WindowRect> ParseWindowRect(const std::string& text);

// Where the window opens. `available` is
// the screen's free area, `frame` what the window manager adds around the
// contents. A remembered rectangle is shrunk to fit and moved onto the
// screen; without one the preferred size, shrunk to fit, is centred. The
// result is never smaller than `minimum`.
WindowRect PlaceWindow(const std::optional<WindowRect>& remembered, const WindowRect& available, WindowExtent preferred,
                       WindowExtent minimum, WindowExtent frame);

}  // namespace vudero
