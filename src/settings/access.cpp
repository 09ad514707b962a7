// SPDX-License-Identifier: Apache-2.0
#include "settings/access.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "settings/ini_file.h"

namespace vudero {

namespace {

constexpr const char* kRememberedPrefix = "r2$";
constexpr const char* kVerifierPrefix = "h2$";
// Stored forms are 3 + 32 + 1 + 64 = 100 characters long.
constexpr std::size_t kPrefixSize = 3;
constexpr std::size_t kSaltHexSize = 32;
constexpr std::size_t kDigestHexSize = 64;
// Changing the count changes every remembered form and verifier, so existing access files and
// remembered PINs would stop matching.
constexpr int kIterations = 10000;
constexpr const char* kSection = "Access";

using Digest = std::array<std::uint8_t, SHA256_DIGEST_LENGTH>;

// Lowercase, high nibble first, two characters per byte: 0xA5 gives "a5".
std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// Uppercase digits are refused, as is any length other than `size`.
bool IsLowerHex(const std::string& s, std::size_t size) {
  return s.size() == size &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

// "<prefix><salt>$<digest>" with both parts of their exact sizes.
bool HasForm(const std::string& text, const char* prefix) {
  // Prefix, 32 lowercase hex salt characters, '$' at index 35, then 64 lowercase hex digest
  // characters.
  return text.size() == kPrefixSize + kSaltHexSize + 1 + kDigestHexSize && text.compare(0, kPrefixSize, prefix) == 0 &&
         IsLowerHex(text.substr(kPrefixSize, kSaltHexSize), kSaltHexSize) && text[kPrefixSize + kSaltHexSize] == '$' &&
         IsLowerHex(text.substr(kPrefixSize + kSaltHexSize + 1), kDigestHexSize);
}

// Expects a checked form; the digest begins at index 36.
std::string DigestPart(const std::string& stored) { return stored.substr(kPrefixSize + kSaltHexSize + 1); }

// SHA-256 of a domain label and the data, so the two links of the chain
// can never stand for one another.
Digest LabelledHash(const char* label, const std::string& data) {
  Digest out{};
  // The NUL separates label from data, so no label and data pair can run together into another.
  const std::string input = std::string(label) + '\0' + data;
  SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), out.data());
  return out;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
  // CRYPTO_memcmp takes the same time wherever the bytes differ; the length test comes first, and
  // well-formed values are all 100 characters.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool AllDigits(const std::string& s, std::size_t count) {
  // Exact count: "12345" fails a six-digit check.
  return s.size() == count && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The whole file, or false with the system's reason. Read with plain
// system calls: a stream would take a directory for an empty file.
bool ReadWholeFile(const std::string& path, std::string& text, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read of zero bytes is end of file; reading a directory fails here instead, with EISDIR.
    if (got == 0) break;
    if (got < 0) {
      // An interrupted read is retried rather than reported.
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::string NewSaltBytes() {
  std::array<std::uint8_t, kSaltHexSize / 2> bytes{};
  // If OpenSSL cannot supply random bytes, std::random_device fills the salt, each draw cut to one
  // byte.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
  }
  return std::string(bytes.begin(), bytes.end());
}

// 16 bytes give the 32 hex characters HasForm requires.
std::string NewSalt() {
  const std::string bytes = NewSaltBytes();
  return Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool IsRememberedForm(const std::string& text) { return HasForm(text, kRememberedPrefix); }
bool IsVerifier(const std::string& text) { return HasForm(text, kVerifierPrefix); }

std::string SaltOf(const std::string& stored) {
  if (!IsRememberedForm(stored) && !IsVerifier(stored)) return {};
  return stored.substr(kPrefixSize, kSaltHexSize);
}

std::string RememberSecret(const std::string& secret, const std::string& saltHex) {
  // Checked before the stretching: a seven-character secret or a malformed salt returns empty at
  // once.
  if (secret.empty() || secret.size() > kLongestSecret || !IsLowerHex(saltHex, kSaltHexSize)) return {};
  Digest key{};
  // The salt passed to PBKDF2 is the 32 hex characters themselves, not the 16 bytes they spell;
  // the key is 32 bytes.
  PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                    reinterpret_cast<const unsigned char*>(saltHex.data()), static_cast<int>(saltHex.size()),
                    kIterations, EVP_sha256(), static_cast<int>(key.size()), key.data());
  const Digest remembered = LabelledHash("remembered", std::string(key.begin(), key.end()));
  return kRememberedPrefix + saltHex + "$" + Hex(remembered.data(), remembered.size());
}

std::string VerifierOf(const std::string& remembered) {
  if (!IsRememberedForm(remembered)) return {};
  // The verifier hashes the 64 hex characters of the remembered digest; the salt is copied
  // unchanged, so both forms carry the same salt.
  const Digest verifier = LabelledHash("verifier", DigestPart(remembered));
  return kVerifierPrefix + SaltOf(remembered) + "$" + Hex(verifier.data(), verifier.size());
}

bool RememberedMatches(const std::string& remembered, const std::string& verifier) {
  if (!IsVerifier(verifier)) return false;
  const std::string derived = VerifierOf(remembered);
  // A malformed remembered form derives an empty text and never matches.
  return !derived.empty() && ConstantTimeEqual(derived, verifier);
}

AccessConfig AccessConfig::FromText(const std::string& iniText) {
  IniFile ini;
  ini.Parse(iniText);
  AccessConfig config;
  // All whitespace anywhere in a value is removed, and a value failing its check becomes empty;
  // ReportProtection accepts any text and leaves its checking to ParseReportPasswordLine.
  auto read = [&](const char* name, bool (*valid)(const std::string&)) {
    std::string v = ini.ReadString(kSection, name, "");
    v.erase(std::remove_if(v.begin(), v.end(), [](unsigned char c) { return std::isspace(c); }), v.end());
    return valid(v) ? v : std::string();
  };
  config.serviceCode_ = read("ServiceCode", IsVerifier);
  config.writePin_ = read("WritePin", IsVerifier);
  config.defaultPin_ = read("DefaultPin", IsRememberedForm);
  config.reportPassword_ = ParseReportPasswordLine(read("ReportProtection", [](const std::string&) { return true; }));
  // The state is Read even when every value turned out empty.
  config.fileState_ = AccessFileState::Read;
  return config;
}

std::string AccessConfig::FindFile(const std::string& programDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The environment variable wins even when it names no file; Load then treats the missing file as
  // no access file.
  if (const char* env = std::getenv("VUDERO_ACCESS_FILE"); env && *env) return env;
  // programDir is joined with no separator, so it must already end in one.
  for (const std::string& candidate : {std::string("/etc/vudero/access.conf"), programDir + "access.conf"})
    if (fs::is_regular_file(candidate, ec)) return candidate;
  return {};
}

AccessConfig AccessConfig::Load(const std::string& programDir) {
  const std::string path = FindFile(programDir);
  // A default configuration has state None, so every write is refused with NoAccessFile.
  if (path.empty()) return {};
  std::string text;
  int error = 0;
  if (!ReadWholeFile(path, text, error)) {
    std::error_code ec;
    AccessConfig none;
    // A named file that is not there is no access file; one that is there
    // but refuses us must be said, or the user is left guessing.
    if (!std::filesystem::exists(path, ec) && !ec) return none;
    none.fileState_ = AccessFileState::Unreadable;
    none.filePath_ = path;
    none.readError_ = std::strerror(error);
    none.readErrno_ = error;
    return none;
  }
  AccessConfig config = FromText(text);
  config.filePath_ = path;
  return config;
}

WriteRefusal AccessConfig::JudgeTypedPin(const std::string& typed) const {
  // The file state is judged before the PIN, so an unreadable file is named as such rather than as
  // a wrong PIN.
  if (fileState_ == AccessFileState::None) return WriteRefusal::NoAccessFile;
  if (fileState_ == AccessFileState::Unreadable) return WriteRefusal::AccessFileUnreadable;
  if (writePin_.empty()) return WriteRefusal::NoWritePin;
  // An empty or overlong typed PIN remembers as empty, which never matches, giving WrongPin.
  return PinUnlocksWrite(RememberPin(typed)) ? WriteRefusal::None : WriteRefusal::WrongPin;
}

std::string UnreadableAccessNotice(const AccessConfig& access) {
  if (access.FileState() != AccessFileState::Unreadable) return {};
  // Permission and directory errors get their own wording; any other error shows the system's
  // text.
  const std::string why = access.ReadErrno() == EACCES   ? "нет прав на чтение"
                          : access.ReadErrno() == EISDIR ? "это не файл"
                                                         : access.ReadError();
  return "Файл доступа " + access.FilePath() + " не читается (" + why +
         "): запись и сервисные настройки недоступны. Чтение файла разрешено группе " + kServiceGroup;
}

std::string AccessConfig::RememberServiceWord(const std::string& serviceWord) const {
  // A stored remembered form passes unchanged, so the settings file can keep it and still match;
  // with no service code there is no salt, and the result is empty.
  if (IsRememberedForm(serviceWord)) return serviceWord;
  return RememberSecret(serviceWord, SaltOf(serviceCode_));
}

bool AccessConfig::ServiceWordMatches(const std::string& serviceWord) const {
  return RememberedMatches(RememberServiceWord(serviceWord), serviceCode_);
}

std::string AccessConfig::RememberPin(const std::string& typed) const {
  return RememberSecret(typed, SaltOf(writePin_));
}

bool AccessConfig::PinUnlocksWrite(const std::string& remembered) const {
  return RememberedMatches(remembered, writePin_);
}

std::string MakeAccessFile(const std::string& serviceCode, const std::string& writePin, const std::string& defaultPin,
                           std::string* error, const std::string& reportPassword) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::string();
  };
  // Checks run in order, and only the first failure's reason is reported.
  if (!AllDigits(serviceCode, 6)) return fail("the service code must be six digits");
  if (!AllDigits(writePin, 4)) return fail("the write PIN must be four digits");
  if (!AllDigits(defaultPin, 4)) return fail("the default PIN must be four digits");
  const bool reportPasswordValid = reportPassword.size() <= kLongestReportPassword &&
                                   std::all_of(reportPassword.begin(), reportPassword.end(),
                                               [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
  if (!reportPasswordValid) return fail("the report password must be Latin letters and digits");
  // WritePin and DefaultPin share this salt, so the default PIN's remembered form satisfies the
  // write verifier exactly when the two PINs are equal; the service code gets its own salt.
  const std::string pinSalt = NewSalt();
  std::string text = std::string("[") + kSection + "]\n" +
                     "ServiceCode=" + VerifierOf(RememberSecret(serviceCode, NewSalt())) + "\n" +
                     "WritePin=" + VerifierOf(RememberSecret(writePin, pinSalt)) + "\n" +
                     "DefaultPin=" + RememberSecret(defaultPin, pinSalt) + "\n";
  // The ReportProtection line is written only when HashReportPassword yields a hash.
  if (const auto hash = HashReportPassword(reportPassword, NewSaltBytes()))
    text += "ReportProtection=" + ReportPasswordLine(*hash) + "\n";
  return text;
}

}  // namespace vudero
