#include "settings/access.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "settings/ini_file.h"
#include "settings/sha256.h"

namespace vudero {

namespace {

constexpr const char* kPrefix = "h1$";
constexpr int kIterations = 5000;
constexpr const char* kSection = "Access";

std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

bool AllDigits(const std::string& s, std::size_t count) {
  return s.size() == count &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::string NewSalt() {
  std::random_device device;
  std::uint8_t bytes[16];
  for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
  return Hex(bytes, sizeof bytes);
}

std::string HashSecret(const std::string& secret, const std::string& saltHex) {
  Sha256Digest digest = Sha256(saltHex + "$" + secret);
  for (int i = 1; i < kIterations; ++i) {
    std::string round(digest.begin(), digest.end());
    digest = Sha256(round + saltHex + secret);
  }
  return kPrefix + saltHex + "$" + Hex(digest.data(), digest.size());
}

bool IsSecretHash(const std::string& text) { return !SaltOf(text).empty(); }

std::string SaltOf(const std::string& stored) {
  if (stored.rfind(kPrefix, 0) != 0) return {};
  const auto dollar = stored.find('$', 3);
  if (dollar == std::string::npos || dollar == 3) return {};
  return stored.substr(3, dollar - 3);
}

bool SecretMatches(const std::string& secret, const std::string& stored) {
  const std::string salt = SaltOf(stored);
  if (salt.empty()) return false;
  return ConstantTimeEqual(HashSecret(secret, salt), stored);
}

AccessConfig AccessConfig::FromText(const std::string& iniText) {
  IniFile ini;
  ini.Parse(iniText);
  AccessConfig config;
  auto read = [&](const char* name) {
    std::string v = ini.ReadString(kSection, name, "");
    v.erase(std::remove_if(v.begin(), v.end(), [](unsigned char c) { return std::isspace(c); }),
            v.end());
    return IsSecretHash(v) ? v : std::string();
  };
  config.serviceCode_ = read("ServiceCode");
  config.writePin_ = read("WritePin");
  config.defaultPin_ = read("DefaultPin");
  return config;
}

std::string AccessConfig::FindFile(const std::string& programDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* env = std::getenv("VUDERO_ACCESS_FILE"); env && *env) return env;
  for (const std::string& candidate :
       {std::string("/etc/vudero/access.conf"), programDir + "access.conf"})
    if (fs::is_regular_file(candidate, ec)) return candidate;
  return {};
}

AccessConfig AccessConfig::Load(const std::string& programDir) {
  const std::string path = FindFile(programDir);
  if (path.empty()) return {};
  IniFile file(path);
  return FromText(file.Text());
}

bool AccessConfig::ServiceWordMatches(const std::string& assWord) const {
  if (serviceCode_.empty() || assWord.empty()) return false;
  if (IsSecretHash(assWord)) return ConstantTimeEqual(assWord, serviceCode_);
  return SecretMatches(assWord, serviceCode_);
}

std::string AccessConfig::RememberPin(const std::string& typed) const {
  if (typed.empty() || writePin_.empty()) return {};
  return HashSecret(typed, SaltOf(writePin_));
}

bool AccessConfig::PinUnlocksWrite(const std::string& remembered) const {
  return !writePin_.empty() && !remembered.empty() && ConstantTimeEqual(remembered, writePin_);
}

std::string MakeAccessFile(const std::string& serviceCode, const std::string& writePin,
                           const std::string& defaultPin, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::string();
  };
  if (!AllDigits(serviceCode, 6)) return fail("the service code must be six digits");
  if (!AllDigits(writePin, 4)) return fail("the write PIN must be four digits");
  if (!AllDigits(defaultPin, 4)) return fail("the default PIN must be four digits");
  const std::string pinSalt = NewSalt();
  return std::string("[") + kSection + "]\n" +
         "ServiceCode=" + HashSecret(serviceCode, NewSalt()) + "\n" +
         "WritePin=" + HashSecret(writePin, pinSalt) + "\n" +
         "DefaultPin=" + HashSecret(defaultPin, pinSalt) + "\n";
}

}  // namespace vudero
