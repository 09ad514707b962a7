// SPDX-License-Identifier: Apache-2.0
// The main window's place between runs: the keys in the settings file and
// where the window opens on the screen it finds.
#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace vudero {
namespace {

TEST(WindowPlacement, StoredBesideTheOtherKeysAndReadBack) {
  const auto dir = testing::MakeTempDir();
  const SettingsLocation where = LocateSettings(dir.string() + "/", "", true);
  ASSERT_TRUE(StoreSetting(where, key::GKal, "2"));
  WindowPlacement placement;
  placement.normal = WindowRect{40, 30, 1000, 700};
  placement.maximized = true;
  placement.activePage = "TabSheetCfg";
  ASSERT_TRUE(StoreWindowPlacement(where, placement));

  const IniFile ini = where.Open();
  EXPECT_EQ(ini.ReadString("Setting", "WindowGeometry", ""), "40,30,1000,700");
  EXPECT_EQ(ini.ReadString("Setting", "WindowMaximized", ""), "1");
  EXPECT_EQ(ini.ReadString("Setting", "ActivePage", ""), "TabSheetCfg");
  EXPECT_EQ(ini.ReadInteger("Setting", "GKal", 0), 2);
  const WindowPlacement read = ReadWindowPlacement(ini);
  EXPECT_EQ(read.normal, placement.normal);
  EXPECT_TRUE(read.maximized);
  EXPECT_EQ(read.activePage, "TabSheetCfg");
}

TEST(WindowPlacement, MalformedRectangleIsNone) {
  for (const char* text : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,0,5", "1,2,-3,5", "1,,3,4", "1,2,3,4,"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseWindowRect(text));
  }
  EXPECT_EQ(ParseWindowRect("-20,10,800,600"), (WindowRect{-20, 10, 800, 600}));
}

TEST(WindowPlacement, OpensOnTheScreenWithinItsFreeArea) {
  const WindowRect screen{0, 0, 1024, 768};
  const WindowExtent preferred{1100, 900}, minimum{850, 480}, frame{8, 32};
  struct Case {
    const char* what;
    std::optional<WindowRect> remembered;
    WindowRect expected;
  } cases[] = {
      {"first start: preferred size shrunk to the screen and centred", std::nullopt, {0, 0, 1016, 736}},
      {"remembered and fitting: kept", WindowRect{50, 40, 900, 600}, {50, 40, 900, 600}},
      {"remembered on a larger screen: shrunk and moved back", WindowRect{700, 500, 1500, 1100}, {0, 0, 1016, 736}},
      {"remembered off the screen: moved onto it", WindowRect{-300, 900, 900, 600}, {0, 136, 900, 600}},
      {"remembered below the minimum: grown to it", WindowRect{10, 10, 300, 200}, {10, 10, 850, 480}},
      {"title bar above the screen: brought down onto it", WindowRect{1, -20, 900, 600}, {1, 0, 900, 600}},
      {"stored on a larger screen, now 1024x768: shrunk and moved onto it",
       WindowRect{300, 200, 1300, 900},
       {0, 0, 1016, 736}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowRect placed = PlaceWindow(c.remembered, screen, preferred, minimum, frame);
    EXPECT_EQ(placed, c.expected);
    // What is stored at the next close is where the window opened: placing
    // it again keeps it there, so it never drifts from start to start.
    EXPECT_EQ(PlaceWindow(placed, screen, preferred, minimum, frame), placed);
  }
  // A smaller preferred size is centred in the free area.
  EXPECT_EQ(PlaceWindow(std::nullopt, {0, 24, 1024, 744}, {900, 600}, minimum, frame), (WindowRect{58, 80, 900, 600}));
}

}  // namespace
}  // namespace vudero
