// SPDX-License-Identifier: Apache-2.0
#include "settings/window_placement.h"

#include <algorithm>
#include <charconv>

namespace vudero {

namespace {

// Within [low, high], or `low` when the span is empty.
int Within(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

std::string WindowRectText(const WindowRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

std::optional<WindowRect> ParseWindowRect(const std::string& text) {
  int numbers[4] = {};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 4; ++i) {
    // From the second number on, a comma must come first; p steps past it before the number is
    // parsed.
    if (i > 0 && (p == end || *p++ != ',')) return std::nullopt;
    // from_chars accepts a leading '-', so x and y may be negative, but it rejects spaces and a
    // leading '+'.
    const auto [next, ec] = std::from_chars(p, end, numbers[i]);
    if (ec != std::errc()) return std::nullopt;
    p = next;
  }
  // Trailing text, a zero width or a zero height rejects the whole rectangle. For example,
  // "10,20,800,600" parses, while "10,20,0,600" and "10,20,800,600," do not.
  if (p != end || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return WindowRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

WindowPlacement ReadWindowPlacement(const IniFile& ini) {
  WindowPlacement p;
  p.normal = ParseWindowRect(ini.ReadString(kSettingsSection, key::WindowGeometry, ""));
  p.maximized = ini.ReadBool(kSettingsSection, key::WindowMaximized, false);
  p.activePage = ini.ReadString(kSettingsSection, key::ActivePage, "");
  return p;
}

bool StoreWindowPlacement(const SettingsLocation& where, const WindowPlacement& placement) {
  IniFile ini = where.Open();
  // Without a rectangle the previously stored geometry key is left as it was.
  if (placement.normal) ini.WriteString(kSettingsSection, key::WindowGeometry, WindowRectText(*placement.normal));
  ini.WriteBool(kSettingsSection, key::WindowMaximized, placement.maximized);
  ini.WriteString(kSettingsSection, key::ActivePage, placement.activePage);
  return ini.Save();
}

WindowRect PlaceWindow(const std::optional<WindowRect>& remembered, const WindowRect& available, WindowExtent preferred,
                       WindowExtent minimum, WindowExtent frame) {
  // The room is what is left for the contents once the frame is taken off the available area.
  const int roomWidth = available.width - frame.width;
  const int roomHeight = available.height - frame.height;
  WindowRect r;
  if (remembered) {
    r = *remembered;
  } else {
    r.width = preferred.width;
    r.height = preferred.height;
  }
  // The minimum is applied last, so it wins when the screen is too small. For example, available
  // width 1000, frame 10 and a remembered width 1200 give 990.
  r.width = std::max(minimum.width, std::min(r.width, roomWidth));
  r.height = std::max(minimum.height, std::min(r.height, roomHeight));
  if (!remembered) {
    // The window is centred within the room: room width 990 and width 800 give x = available.x +
    // 95.
    r.x = available.x + (roomWidth - r.width) / 2;
    r.y = available.y + (roomHeight - r.height) / 2;
  }
  // The contents start inside the frame; keep the whole frame on the screen.
  r.x = Within(r.x, available.x, available.x + roomWidth - r.width);
  // When the window is larger than the room the span is empty, and Within pins the corner at
  // available.x / available.y.
  r.y = Within(r.y, available.y, available.y + roomHeight - r.height);
  return r;
}

}  // namespace vudero
