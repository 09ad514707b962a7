// SPDX-License-Identifier: Apache-2.0
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace vudero {
namespace {

TEST(IniFile, ReadsKeysWithoutRegardToCaseAndCrLf) {
  IniFile ini;
  // Section and key names match without regard to case, CR LF ends are stripped, a key is trimmed
  // of the spaces around the equals sign, and a missing key gives the default.
  ini.Parse("; comment\r\n[setting]\r\nport=COM3\r\nNetAddr = 12\r\n[Other]\r\nPort=X\r\n");
  EXPECT_EQ(ini.ReadString("Setting", "Port", "COM1"), "COM3");
  EXPECT_EQ(ini.ReadInteger("Setting", "NETADDR", 0), 12);
  EXPECT_EQ(ini.ReadString("Setting", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Other", "Port", ""), "X");
}

TEST(IniFile, EveryLineEndReadsTheSameKeys) {
  // LF, CR LF, a lone CR and a mix of them all split lines the same way, with or without a final
  // line end.
  for (const char* text : {"[Setting]\nPort=COM3\nIPaddr=10.0.0.2\n", "[Setting]\r\nPort=COM3\r\nIPaddr=10.0.0.2\r\n",
                           "[Setting]\rPort=COM3\rIPaddr=10.0.0.2\r", "[Setting]\r\nPort=COM3\rIPaddr=10.0.0.2"}) {
    IniFile ini;
    ini.Parse(text);
    EXPECT_EQ(ini.ReadString("Setting", "Port", ""), "COM3") << text;
    EXPECT_EQ(ini.ReadString("Setting", "IPaddr", ""), "10.0.0.2") << text;
  }
}

TEST(IniFile, NoValueHoldsALineEnd) {
  IniFile ini;
  // A lone CR ends a value, so IPaddr reads as empty and the p after it becomes a line of its own.
  // A doubled CR leaves an empty line.
  ini.Parse("[Setting]\nIPaddr=\rp\nPort=COM3\r\rBaudRate=9600\n");
  EXPECT_EQ(ini.ReadString("Setting", "IPaddr", "x"), "");
  EXPECT_EQ(ini.ReadString("Setting", "BaudRate", ""), "9600");
  // Written back and read again, the value stays clean; so does one set with a line end.
  ini.WriteString("Setting", "Abonent", "Иванов\rp");
  IniFile back;
  back.Parse(ini.Text());
  EXPECT_EQ(back.ReadString("Setting", "IPaddr", "x"), "");
  EXPECT_EQ(back.ReadString("Setting", "Abonent", ""), "Иванов");
  EXPECT_EQ(back.ReadString("Setting", "Port", ""), "COM3");
}

TEST(IniFile, RepeatedKeyReadsItsFirstValue) {
  IniFile ini;
  // The first of two keys that differ only in case wins, and a second header with the same section
  // name does not override it.
  ini.Parse("[Setting]\nNetAddr=5\nnetaddr=7\n[setting]\nNetAddr=9\n");
  EXPECT_EQ(ini.ReadInteger("Setting", "NetAddr", 0), 5);
}

TEST(IniFile, IntegerTextTable) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"42", 42},  {" -7 ", -7}, {"$1F", 31}, {"0x10", 16},        {"", 99},
               {"12a", 99}, {"abc", 99},  {"-", 99},   {"99999999999", 99}, {"1.5", 99}};
  for (const Case& c : cases) EXPECT_EQ(IntOrDefault(c.text, 99), c.expected) << c.text;
}

TEST(IniFile, BooleanIsNonZeroInteger) {
  IniFile ini;
  ini.Parse("[S]\nA=1\nB=0\nC=yes\n");
  EXPECT_TRUE(ini.ReadBool("S", "A", false));
  EXPECT_FALSE(ini.ReadBool("S", "B", true));
  EXPECT_TRUE(ini.ReadBool("S", "C", true));  // unreadable: the default
}

TEST(IniFile, SaveKeepsOtherKeysAndReloads) {
  const auto dir = testing::MakeTempDir();
  const std::string path = (dir / "qvox.ini").string();
  { std::ofstream(path) << "[Setting]\nAbonent=Иванов\nPort=COM1\n[Mine]\nX=1\n"; }
  IniFile ini(path);
  // A key written in a different case replaces the existing Port rather than adding a second key.
  ini.WriteString("Setting", "port", "/dev/pts/3");
  ini.WriteInteger("Setting", "GKal", 2);
  ini.WriteString("Setting", "Address", "line1\nInjected=1");
  ASSERT_TRUE(ini.Save());

  IniFile back(path);
  EXPECT_EQ(back.ReadString("Setting", "Abonent", ""), "Иванов");
  EXPECT_EQ(back.ReadString("Setting", "Port", ""), "/dev/pts/3");
  EXPECT_EQ(back.ReadInteger("Setting", "GKal", 1), 2);
  EXPECT_EQ(back.ReadString("Mine", "X", ""), "1");
  // A line break in a value must not create a key of its own.
  EXPECT_FALSE(back.HasKey("Setting", "Injected"));
}

TEST(IniFile, MissingFileIsEmptyAndUnwritablePathFails) {
  // A missing file loads as empty, and Save returns false when the directory does not exist.
  IniFile ini("/nonexistent-dir/qvox.ini");
  EXPECT_FALSE(ini.HasKey("Setting", "Port"));
  ini.WriteString("Setting", "Port", "COM2");
  EXPECT_FALSE(ini.Save());
}

}  // namespace
}  // namespace vudero
