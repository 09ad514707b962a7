// SPDX-License-Identifier: Apache-2.0
#include "settings/access.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "settings/connection_settings.h"
#include "settings/ini_file.h"
#include "settings/stored_secrets.h"
#include "temp_dir.h"

namespace vudero {
namespace {

// Tests the access file, which holds the service code, the write PIN and the default PIN only in
// derived forms, and how AccessConfig checks typed or remembered values against that file. The
// fixture builds one access file from three known secrets. It keeps the file's text, the
// AccessConfig parsed from that text and an IniFile over the same text, so a test can read a line
// as stored and feed it back into the config's checks. Further tests point Load at files in a
// temporary directory through an environment variable, or rewrite settings files and read them
// back.
class Access : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // MakeAccessFile returns empty text and fills the error when it refuses a secret, as the
    // malformed-values test shows, so this assert stops with that message instead of failing later
    // against an empty config.
    text_ = MakeAccessFile("314159", "2718", "1618", &error);
    ASSERT_FALSE(text_.empty()) << error;
    config_ = AccessConfig::FromText(text_);
    file_.Parse(text_);
  }
  // Reads from the [Access] section with an empty default, so a missing line fails the shape
  // checks instead of passing unnoticed.
  std::string Line(const char* name) const { return file_.ReadString("Access", name, ""); }

  std::string text_;
  AccessConfig config_;
  IniFile file_;
};

TEST_F(Access, FileHoldsNoValueInTheClear) {
  // Every value is a derived form of exact shape, which a secret in the
  // clear (or one merely appended) can never be.
  EXPECT_TRUE(IsVerifier(Line("ServiceCode"))) << text_;
  EXPECT_TRUE(IsVerifier(Line("WritePin"))) << text_;
  EXPECT_TRUE(IsRememberedForm(Line("DefaultPin"))) << text_;
  // Looks for each secret right after an equals sign, because derived forms may hold the same
  // digits elsewhere in their text.
  for (const char* secret : {"314159", "2718", "1618"})
    EXPECT_EQ(text_.find(std::string("=") + secret), std::string::npos) << secret;
}

TEST_F(Access, ServiceWordMatchesTheCodeOrItsRememberedFormOnly) {
  EXPECT_TRUE(config_.ServiceWordMatches("314159"));
  // The form made by RememberServiceWord is accepted as well as the code itself, so the settings
  // file can keep that form in place of the code.
  EXPECT_TRUE(config_.ServiceWordMatches(config_.RememberServiceWord("314159")));
  EXPECT_FALSE(config_.ServiceWordMatches("314158"));
  EXPECT_FALSE(config_.ServiceWordMatches(""));
  // The access file's own line is no credential in the settings file.
  EXPECT_FALSE(config_.ServiceWordMatches(Line("ServiceCode")));
}

TEST_F(Access, RememberedPinUnlocksOnlyWhenRight) {
  EXPECT_TRUE(config_.PinUnlocksWrite(config_.RememberPin("2718")));
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.RememberPin("2717")));
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.RememberPin("")));
  // The verifier line from the access file is refused as a remembered PIN, so copying it into the
  // settings file grants nothing.
  EXPECT_FALSE(config_.PinUnlocksWrite(Line("WritePin")));
  EXPECT_TRUE(IsRememberedForm(config_.RememberPin("2718")));
  // The default PIN is a remembered PIN of its own: it unlocks only if it is the write PIN.
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.DefaultPin()));
  // The default PIN is kept already remembered, so it equals RememberPin applied to the third
  // secret given to MakeAccessFile.
  EXPECT_EQ(config_.DefaultPin(), config_.RememberPin("1618"));
}

TEST_F(Access, RememberedFormsAreNoVerifiersAndBack) {
  const std::string remembered = config_.RememberPin("2718");
  // Neither form stands for the other in the other's file.
  const auto swapped = AccessConfig::FromText("[Access]\nWritePin=" + remembered + "\n");
  EXPECT_FALSE(swapped.PinUnlocksWrite(remembered));
  EXPECT_FALSE(swapped.PinUnlocksWrite(swapped.RememberPin("2718")));
  // Passing the verifier line as both arguments still gives false, so a verifier cannot serve as a
  // remembered form either.
  EXPECT_FALSE(RememberedMatches(Line("WritePin"), Line("WritePin")));
}

TEST_F(Access, OverlongOrMalformedValuesAreRefusedBeforeStretching) {
  // A megabyte of digits in a damaged "qvox.ini" is refused outright.
  const std::string huge(1 << 20, '7');
  // RememberPin answers refused input with an empty string, and an empty string never unlocks, as
  // the empty-PIN check above shows.
  EXPECT_EQ(config_.RememberPin(huge), "");
  EXPECT_FALSE(config_.ServiceWordMatches(huge));
  EXPECT_EQ(config_.RememberPin("1234567"), "");
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.RememberPin("2718") + "0"));
  // The same leading text followed by a megabyte tail is refused as well.
  EXPECT_FALSE(config_.PinUnlocksWrite("r2$" + std::string(1 << 20, 'a')));
}

TEST_F(Access, LegacyClearPinInSettingsIsHashedOnLoad) {
  IniFile ini;
  ini.Parse("[Setting]\nPinCode=2718\n");
  ConnectionSettings s;
  // LoadConnection gets the access config so that it can turn a clear PinCode into a remembered
  // form while loading.
  LoadConnection(s, ini, config_);
  EXPECT_TRUE(IsRememberedForm(s.pinRemembered));
  EXPECT_TRUE(config_.PinUnlocksWrite(s.pinRemembered));
}

TEST_F(Access, ClearSecretsInTheSettingsFileAreRewrittenAtOnce) {
  const auto dir = testing::MakeTempDir();
  const std::string path = (dir / "qvox.ini").string();
  std::ofstream(path) << "[Setting]\nAssWord=314159\nPinCode=2718\nPort=COM4\n";
  // Both entries of the location name the same file, which must be rewritten in place with a true
  // result.
  ASSERT_TRUE(ProtectStoredSecrets({path, path}, config_));
  const IniFile back(path);
  EXPECT_TRUE(config_.ServiceWordMatches(back.ReadString("Setting", "AssWord", "")));
  EXPECT_TRUE(config_.PinUnlocksWrite(back.ReadString("Setting", "PinCode", "")));
  // The salted forms are random text that may hold any digits, so look for
  // the clear values as values, not as substrings.
  EXPECT_TRUE(IsRememberedForm(back.ReadString("Setting", "AssWord", "")));
  EXPECT_TRUE(IsRememberedForm(back.ReadString("Setting", "PinCode", "")));
  EXPECT_EQ(back.Text().find("=314159"), std::string::npos);
  EXPECT_EQ(back.Text().find("=2718"), std::string::npos);
  // Keys that hold no secret are left as they were.
  EXPECT_EQ(back.ReadString("Setting", "Port", ""), "COM4");

  // Without an access file nothing can be remembered: the clear value goes.
  std::ofstream(path) << "[Setting]\nPinCode=2718\n";
  ASSERT_TRUE(ProtectStoredSecrets({path, path}, AccessConfig{}));
  // With no access file nothing can be remembered, so the PIN is emptied rather than kept: the
  // read gives an empty string and not the default x, which shows the key is still present.
  EXPECT_EQ(IniFile(path).ReadString("Setting", "PinCode", "x"), "");
}

TEST(AccessWithoutFile, NothingIsUnlocked) {
  // A default-constructed config refuses every service code and PIN and has no default PIN.
  const AccessConfig none;
  EXPECT_FALSE(none.ServiceWordMatches("314159"));
  EXPECT_FALSE(none.PinUnlocksWrite(none.RememberPin("2718")));
  EXPECT_EQ(none.DefaultPin(), "");
}

TEST(AccessFile, WhatBecameOfTheFileDecidesWhyAWriteIsRefused) {
  const auto dir = testing::MakeTempDir();
  std::ofstream(dir / "access.conf") << MakeAccessFile("314159", "2718", "1618", nullptr);
  std::ofstream(dir / "template.conf") << "# comments only\n";
  std::filesystem::create_directories(dir / "folder.conf");
  // Each case gives a file name, the state Load must report, a typed PIN and the refusal
  // JudgeTypedPin must return. A file holding only comments is read but has no WritePin. A missing
  // name is None, and a directory where a file is expected is Unreadable.
  struct Case {
    const char* name;
    AccessFileState state;
    const char* pin;
    WriteRefusal refusal;
  } cases[] = {
      {"access.conf", AccessFileState::Read, "2718", WriteRefusal::None},
      {"access.conf", AccessFileState::Read, "2719", WriteRefusal::WrongPin},
      {"access.conf", AccessFileState::Read, "", WriteRefusal::WrongPin},
      {"template.conf", AccessFileState::Read, "2718", WriteRefusal::NoWritePin},
      {"missing.conf", AccessFileState::None, "2718", WriteRefusal::NoAccessFile},
      {"folder.conf", AccessFileState::Unreadable, "2718", WriteRefusal::AccessFileUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("VUDERO_ACCESS_FILE", (dir / c.name).c_str(), 1);
    // Load finds the access file through the environment variable set just above, which is cleared
    // after the loop so that later tests see no override.
    const AccessConfig access = AccessConfig::Load(dir.string() + "/");
    EXPECT_EQ(access.FileState(), c.state);
    EXPECT_EQ(access.JudgeTypedPin(c.pin), c.refusal);
    // The window has something to say only about a file it cannot read.
    EXPECT_EQ(UnreadableAccessNotice(access).empty(), c.state != AccessFileState::Unreadable);
  }
  ::unsetenv("VUDERO_ACCESS_FILE");
  std::filesystem::remove_all(dir);
}

TEST(AccessFile, MalformedValuesAreRefused) {
  struct Case {
    const char *service, *pin, *def;
  } cases[] = {
      {"31415", "2718", "1618"}, {"314159", "27181", "1618"}, {"31415a", "2718", "1618"}, {"314159", "2718", ""}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MakeAccessFile(c.service, c.pin, c.def, &error), "") << c.service << c.pin << c.def;
    EXPECT_FALSE(error.empty());
  }
}

TEST(AccessFile, SaltsDifferBetweenDeployments) {
  const auto a = AccessConfig::FromText(MakeAccessFile("111111", "2222", "3333", nullptr));
  const auto b = AccessConfig::FromText(MakeAccessFile("111111", "2222", "3333", nullptr));
  // Two files made from the same secrets must remember the same PIN differently, so a remembered
  // PIN from one deployment cannot unlock another.
  EXPECT_NE(a.RememberPin("2222"), b.RememberPin("2222"));
  EXPECT_FALSE(a.PinUnlocksWrite(b.RememberPin("2222")));
}

}  // namespace
}  // namespace vudero
