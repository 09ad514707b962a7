// SPDX-License-Identifier: Apache-2.0
#include "settings/connection_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "settings/access.h"
#include "temp_dir.h"

namespace vudero {
namespace {

// Loads with an empty AccessConfig, so no secret can be remembered and only the plain fields
// count.
ConnectionSettings Loaded(const std::string& text) {
  IniFile ini;
  ini.Parse(text);
  ConnectionSettings s;
  LoadConnection(s, ini, AccessConfig{});
  return s;
}

TEST(ConnectionSettings, EmptyFileGivesDefaults) {
  const ConnectionSettings s = Loaded("");
  EXPECT_EQ(s.link, LinkKind::RS);
  EXPECT_EQ(s.port, "COM1");
  EXPECT_EQ(s.baudRate, "9600");
  EXPECT_EQ(s.netAddr, 0);
  EXPECT_EQ(s.netAddrEnd, 64);
  EXPECT_FALSE(s.autoSearch);
  EXPECT_EQ(s.ipPort, "10001");
  EXPECT_EQ(s.ipAddr, "192.168.0.1");
  EXPECT_EQ(s.pause, 100);
  EXPECT_EQ(s.repeat, 5);
  EXPECT_TRUE(s.phoneHistory.empty());
}

TEST(ConnectionSettings, ReloadAppendsHistoryOnceAndKeepsLinkOnUnknownInterface) {
  IniFile ini;
  ini.Parse(
      "[Setting]\nInterface=Serial\nNum0=100\nNum1=200\nNum2=100\nNum9=900\nNum10=1000\n"
      "IPaddr1=10.0.0.1\nIPaddr3=10.0.0.3\n");
  ConnectionSettings s;
  // The link is preset to Modem and the history already holds 200, to show that an unknown
  // Interface keeps the previous link and that loading adds to the history rather than replacing
  // it.
  s.link = LinkKind::Modem;
  s.phoneHistory = {"200"};
  LoadConnection(s, ini, AccessConfig{});
  EXPECT_EQ(s.link, LinkKind::Modem);
  // Each number enters once, after the entries already held. Num10 is not taken, so the keys read
  // stop below 10, while gaps such as Num3 to Num8 are skipped.
  EXPECT_EQ(s.phoneHistory, (std::vector<std::string>{"200", "100", "900"}));
  EXPECT_EQ(s.ipHistory, (std::vector<std::string>{"10.0.0.1", "10.0.0.3"}));
}

TEST(ConnectionSettings, StoreRoundTripPutsNewNumberOnTop) {
  const auto dir = testing::MakeTempDir();
  const std::string path = (dir / "qvox.ini").string();
  ConnectionSettings s;
  s.link = LinkKind::TCP;
  s.port = "/dev/pts/7";
  s.phoneNumber = "111";
  s.ipAddr = "127.0.0.1";
  s.ipPort = "10002";
  s.netAddr = 70;
  s.autoSearch = true;
  s.netAddrEnd = 30;
  s.pause = 250;
  s.repeat = 3;
  {
    IniFile ini(path);
    // Each store goes through a fresh IniFile on the same path, so the second store builds on the
    // history saved to disk by the first.
    ASSERT_TRUE(StoreConnection(s, ini));
  }
  s.phoneNumber = "222";
  {
    IniFile ini(path);
    ASSERT_TRUE(StoreConnection(s, ini));
  }
  IniFile back(path);
  EXPECT_EQ(back.ReadString("Setting", "Num1", ""), "222");
  // The new number takes Num1 and the earlier one moves down to Num2.
  EXPECT_EQ(back.ReadString("Setting", "Num2", ""), "111");
  EXPECT_EQ(back.ReadString("Setting", "Interface", ""), "TCP");
  EXPECT_EQ(back.ReadString("Setting", "IPaddr1", ""), "127.0.0.1");
  EXPECT_EQ(back.ReadString("Setting", "AvtoScan", ""), "1");

  ConnectionSettings r;
  LoadConnection(r, back, AccessConfig{});
  EXPECT_EQ(r.link, LinkKind::TCP);
  EXPECT_EQ(r.port, "/dev/pts/7");
  EXPECT_EQ(r.phoneNumber, "222");
  EXPECT_EQ(r.phoneHistory, (std::vector<std::string>{"222", "111"}));
  EXPECT_EQ(r.ipPort, "10002");
  EXPECT_EQ(r.pause, 250);
  EXPECT_EQ(r.repeat, 3);
  EXPECT_EQ(r.netAddrEnd, 30);
  EXPECT_EQ(r.netAddr, 30);  // pulled down to the range end while auto-search is on
}

TEST(ConnectionSettings, AddressAndTimingRangesTable) {
  struct Case {
    bool autoSearch;
    int end, requested, expected;
  } cases[] = {{false, 64, 300, 255}, {false, 64, -4, 0}, {false, 10, 70, 70},
               {true, 64, 70, 64},    {true, 20, 40, 20}, {true, 20, 12, 12}};
  for (const Case& c : cases) {
    ConnectionSettings s;
    s.autoSearch = c.autoSearch;
    s.netAddrEnd = c.end;
    EXPECT_EQ(ClampNetAddr(s, c.requested), c.expected) << c.autoSearch << " " << c.requested;
  }
  // A pause below 50 is raised to 50, zero repeats become 1, and a search end of 99 comes back as
  // 64.
  const ConnectionSettings s = Loaded("[Setting]\nIPDelay=10\nIPRepeat=0\nNetAddrEnd=99\n");
  EXPECT_EQ(s.pause, 50);
  EXPECT_EQ(s.repeat, 1);
  EXPECT_EQ(s.netAddrEnd, 64);
  EXPECT_EQ(Loaded("[Setting]\nIPDelay=20000\n").pause, 10000);
}

TEST(ConnectionSettings, VisibilityTable) {
  struct Case {
    LinkKind link;
    bool scan;
    bool rs, tcp, num, end, search;
    int max;
  } cases[] = {
      {LinkKind::RS, false, true, false, false, false, false, 255},
      {LinkKind::RS, true, true, false, false, true, true, 64},
      {LinkKind::TCP, true, false, true, false, false, false, 64},
      {LinkKind::Modem, true, true, false, true, false, false, 64},
      {LinkKind::Modem, false, true, false, true, false, false, 255},
  };
  for (const Case& c : cases) {
    ConnectionSettings s;
    s.link = c.link;
    s.autoSearch = c.scan;
    // Arrange shows the end and search fields only for RS and the phone number only for Modem.
    // With auto-search on, the address maximum drops to the search end, 64 by default, even where
    // the search field is hidden.
    const ConnectionView v = Arrange(s);
    // The trace tag is the link's enum value times ten plus the scan flag, so each case prints a
    // distinct number.
    SCOPED_TRACE(static_cast<int>(c.link) * 10 + c.scan);
    EXPECT_EQ(v.groupRS, c.rs);
    EXPECT_EQ(v.groupTCP, c.tcp);
    EXPECT_EQ(v.phoneNumberVisible, c.num);
    EXPECT_EQ(v.netAddrEndVisible, c.end);
    EXPECT_EQ(v.autoSearchVisible, c.search);
    EXPECT_EQ(v.netAddrMax, c.max);
  }
}

// Without a settings file the dialog holds what start-up reads with: the
// first "ОК" must store address 1 and the default PIN, never 0 and none.
TEST(ConnectionSettings, FirstStartWithoutFileGivesAddressOneAndDefaultPin) {
  const auto dir = testing::MakeTempDir();
  const AccessConfig access = AccessConfig::FromText(MakeAccessFile("111111", "2222", "3333", nullptr));
  const SettingsLocation where = LocateSettings(dir.string() + "/", "", true);

  ConnectionSettings first;
  // LoadConnection takes the location here, so it can tell a missing file from one that lacks the
  // keys.
  LoadConnection(first, where, access);
  EXPECT_EQ(first.netAddr, 1);
  EXPECT_EQ(first.pinRemembered, access.DefaultPin());
  EXPECT_FALSE(first.pinRemembered.empty());

  // Once a file exists, even without the keys, it alone decides.
  IniFile ini = where.Open();
  ASSERT_TRUE(StoreConnection(first, ini));
  ConnectionSettings stored;
  LoadConnection(stored, where, access);
  EXPECT_EQ(stored.netAddr, 1);
  EXPECT_EQ(stored.pinRemembered, access.DefaultPin());
  std::ofstream(dir / "qvox.ini") << "[Setting]\n";
  ConnectionSettings empty;
  // An existing file with only an empty section gives address 0 and no PIN, not the first-start
  // values.
  LoadConnection(empty, where, access);
  EXPECT_EQ(empty.netAddr, 0);
  EXPECT_EQ(empty.pinRemembered, "");
}

}  // namespace
}  // namespace vudero
