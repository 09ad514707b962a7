#include "settings/access.h"

#include <gtest/gtest.h>

#include <regex>

#include "settings/connection_settings.h"
#include "settings/sha256.h"

namespace vudero {
namespace {

std::string HexOf(const Sha256Digest& d) {
  std::string out;
  char buf[3];
  for (auto b : d) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

TEST(Sha256, KnownVectors) {
  EXPECT_EQ(HexOf(Sha256("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HexOf(Sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HexOf(Sha256(std::string(1000, 'a'))),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

class Access : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    text_ = MakeAccessFile("314159", "2718", "1618", &error);
    ASSERT_FALSE(text_.empty()) << error;
    config_ = AccessConfig::FromText(text_);
  }
  std::string text_;
  AccessConfig config_;
};

// The secrets found in an access file's text outside the hex of its salts
// and hashes: that hex is random and may hold any run of digits.
std::vector<std::string> SecretsInTheClear(const std::string& text) {
  static const std::regex kSaltedHash("h1\\$[0-9a-f]{32}\\$[0-9a-f]{64}");
  const std::string rest = std::regex_replace(text, kSaltedHash, "h1$$$$");
  std::vector<std::string> found;
  for (const char* secret : {"314159", "2718", "1618"})
    if (rest.find(secret) != std::string::npos) found.push_back(secret);
  return found;
}

TEST_F(Access, FileHoldsNoValueInTheClear) {
  EXPECT_EQ(SecretsInTheClear(text_), std::vector<std::string>{});
  // Salts that hold a PIN's digits are still no PIN in the clear; a value
  // written as it is, or beside its hash, is.
  const std::string digitSalt = "2718" + std::string(24, '0') + "1618";
  const std::string hashed = HashSecret("2718", digitSalt);
  EXPECT_EQ(SecretsInTheClear("[Access]\nWritePin=" + hashed + "\n"), std::vector<std::string>{});
  EXPECT_EQ(SecretsInTheClear("[Access]\nWritePin=2718\n"), std::vector<std::string>{"2718"});
  EXPECT_EQ(SecretsInTheClear("[Access]\nWritePin=" + hashed + "1618\n"), std::vector<std::string>{"1618"});
}

TEST_F(Access, ServiceWordMatchesCodeOrItsHashOnly) {
  EXPECT_TRUE(config_.ServiceWordMatches("314159"));
  EXPECT_FALSE(config_.ServiceWordMatches("314158"));
  EXPECT_FALSE(config_.ServiceWordMatches(""));
  const auto line = text_.substr(text_.find("ServiceCode=") + 12);
  EXPECT_TRUE(config_.ServiceWordMatches(line.substr(0, line.find('\n'))));
}

TEST_F(Access, RememberedPinUnlocksOnlyWhenRight) {
  EXPECT_TRUE(config_.PinUnlocksWrite(config_.RememberPin("2718")));
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.RememberPin("2717")));
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.RememberPin("")));
  EXPECT_EQ(config_.RememberPin("2718").find("2718"), std::string::npos);
  // The default PIN is a remembered PIN of its own: it unlocks only if it is the write PIN.
  EXPECT_FALSE(config_.PinUnlocksWrite(config_.DefaultPin()));
  EXPECT_EQ(config_.DefaultPin(), config_.RememberPin("1618"));
}

TEST_F(Access, LegacyClearPinInSettingsIsHashedOnLoad) {
  IniFile ini;
  ini.Parse("[Setting]\nPinCode=2718\n");
  ConnectionSettings s;
  LoadConnection(s, ini, config_);
  EXPECT_TRUE(IsSecretHash(s.pinRemembered));
  EXPECT_TRUE(config_.PinUnlocksWrite(s.pinRemembered));
}

TEST(AccessWithoutFile, NothingIsUnlocked) {
  const AccessConfig none;
  EXPECT_FALSE(none.ServiceWordMatches("314159"));
  EXPECT_FALSE(none.PinUnlocksWrite(none.RememberPin("2718")));
  EXPECT_EQ(none.DefaultPin(), "");
}

TEST(AccessFile, MalformedValuesAreRefused) {
  struct Case {
    const char *service, *pin, *def;
  } cases[] = {{"31415", "2718", "1618"}, {"314159", "27181", "1618"}, {"31415a", "2718", "1618"},
               {"314159", "2718", ""}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MakeAccessFile(c.service, c.pin, c.def, &error), "") << c.service << c.pin << c.def;
    EXPECT_FALSE(error.empty());
  }
}

TEST(AccessFile, SaltsDifferBetweenDeployments) {
  const auto a = AccessConfig::FromText(MakeAccessFile("111111", "2222", "3333", nullptr));
  const auto b = AccessConfig::FromText(MakeAccessFile("111111", "2222", "3333", nullptr));
  EXPECT_NE(a.RememberPin("2222"), b.RememberPin("2222"));
  EXPECT_FALSE(a.PinUnlocksWrite(b.RememberPin("2222")));
}

}  // namespace
}  // namespace vudero
