// SPDX-License-Identifier: Apache-2.0
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace vudero {
namespace {

// An empty IniFile gives every default, including energy unit 1, a 100 ms pause, 5 attempts and
// the two built-in captions.
TEST(SettingsFile, StartupDefaultsWhenKeysMissing) {
  const StartupSettings s = ReadStartupSettings(IniFile{});
  EXPECT_EQ(s.energyUnit, 1);
  EXPECT_EQ(s.abonent, "");
  EXPECT_EQ(s.serviceWord, "");
  EXPECT_EQ(s.heatMeterCaption, "Теплосчётчик ВРТ");
  EXPECT_EQ(s.indicatorCaption, "Индикатор ВРТ-И");
  EXPECT_EQ(s.pauseMs, 100);
  EXPECT_EQ(s.attemptCount, 5);
  EXPECT_EQ(s.nextSerial, "");
}

TEST(SettingsFile, StartupReadsEveryKey) {
  IniFile ini;
  ini.Parse(
      "[Setting]\nGKal=2\nAbonent=ТСЖ\nAddress=ул. Ленина\nAssWord=x\nCapVrtIVP=A\nCapVrtI=B\n"
      "IPDelay=300\nIPRepeat=oops\nNextSerial=123457\n");
  // IPRepeat holds "oops", which is not a number, so attemptCount keeps its default of 5 while
  // IPDelay=300 is read.
  const StartupSettings s = ReadStartupSettings(ini);
  EXPECT_EQ(s.energyUnit, 2);
  EXPECT_EQ(s.abonent, "ТСЖ");
  EXPECT_EQ(s.address, "ул. Ленина");
  EXPECT_EQ(s.serviceWord, "x");
  EXPECT_EQ(s.heatMeterCaption, "A");
  EXPECT_EQ(s.indicatorCaption, "B");
  EXPECT_EQ(s.pauseMs, 300);
  EXPECT_EQ(s.attemptCount, 5);
  EXPECT_EQ(s.nextSerial, "123457");
}

// The third argument of LocateSettings says whether the program directory is writable; it decides
// where reads, writes and program output go.
TEST(SettingsFile, LocationFollowsWhetherProgramDirIsWritable) {
  const auto dir = testing::MakeTempDir();
  const std::string program = (dir / "bin").string() + "/";
  const std::string user = (dir / "home").string();

  // Writable: the settings are read and written in the program directory, and output goes there as
  // well.
  const SettingsLocation own = LocateSettings(program, user, true);
  EXPECT_EQ(own.readPath, program + "qvox.ini");
  EXPECT_EQ(own.writePath, own.readPath);
  EXPECT_EQ(own.OutputDir(), program);

  // Installed: writes go to the user's directory, the shipped file is read
  // until the user has saved one.
  const SettingsLocation installed = LocateSettings(program, user, false);
  EXPECT_EQ(installed.readPath, program + "qvox.ini");
  EXPECT_EQ(installed.writePath, user + "/vudero/qvox.ini");
  // The program's own output ("out.txt") goes beside the user's settings too.
  EXPECT_EQ(installed.OutputDir(), user + "/vudero/");
  // Once StoreSetting has written the user's copy, a fresh LocateSettings reads that copy instead
  // of the shipped file.
  ASSERT_TRUE(StoreSetting(installed, "GKal", "0"));
  const SettingsLocation later = LocateSettings(program, user, false);
  EXPECT_EQ(later.readPath, user + "/vudero/qvox.ini");
  EXPECT_TRUE(later.Exists());
}

TEST(SettingsFile, SavesInARowUnderAnInstalledProgramKeepEachOther) {
  const auto dir = testing::MakeTempDir();
  const std::string program = (dir / "bin").string() + "/";
  std::filesystem::create_directories(dir / "bin");
  std::ofstream(program + "qvox.ini") << "[Setting]\nPort=COM3\nGKal=2\nNetAddr=5\n";
  // Decided once at start-up, before the user's file exists.
  const SettingsLocation where = LocateSettings(program, (dir / "home").string(), false);

  // Both saves use the one location chosen at start-up, whose readPath is still the shipped file;
  // the second save must build on the file the first wrote, or COM7 would be lost.
  IniFile dialog = where.Open();
  dialog.WriteString(kSettingsSection, key::Port, "COM7");
  ASSERT_TRUE(dialog.Save());
  ASSERT_TRUE(StoreSetting(where, key::GKal, "0"));

  // The user's file holds the dialog's Port, the stored GKal, and NetAddr, which was carried over
  // from the shipped file.
  IniFile back(where.writePath);
  EXPECT_EQ(back.ReadString(kSettingsSection, key::Port, ""), "COM7");
  EXPECT_EQ(back.ReadString(kSettingsSection, key::GKal, ""), "0");
  EXPECT_EQ(back.ReadString(kSettingsSection, key::NetAddr, ""), "5");
}

TEST(SettingsFile, StoreSettingKeepsTheRestOfTheFile) {
  const auto dir = testing::MakeTempDir();
  const std::string path = (dir / "qvox.ini").string();
  std::ofstream(path) << "[Setting]\nPort=COM4\n";
  // With read and write paths the same, StoreSetting rewrites one key and leaves the rest of the
  // file in place.
  ASSERT_TRUE(StoreSetting({path, path}, "NextSerial", "500002"));
  IniFile back(path);
  EXPECT_EQ(back.ReadString("Setting", "Port", ""), "COM4");
  EXPECT_EQ(back.ReadString("Setting", "NextSerial", ""), "500002");
}

TEST(SettingsFile, NextSerialAfterCaption) {
  // A numeric serial advances by one; text that is not a number gives "1"; 2147483647 advances to
  // 2147483648, so the result is not capped at the int range.
  EXPECT_EQ(NextSerialAfter("500001"), "500002");
  EXPECT_EQ(NextSerialAfter("NextSerial"), "1");
  EXPECT_EQ(NextSerialAfter("2147483647"), "2147483648");
}

}  // namespace
}  // namespace vudero
