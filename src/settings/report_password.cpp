// SPDX-License-Identifier: Apache-2.0
#include "settings/report_password.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdint>
#include <vector>

namespace vudero {
namespace {

// The first field of a stored line; ParseReportPasswordLine refuses any other.
constexpr char kAlgorithm[] = "SHA-512";
// Bounds the spin count both when hashing and when parsing a stored line.
constexpr int kLongestSpinCount = 10000000;

using Sha512 = std::vector<unsigned char>;

// The buffer is sized for the longest digest and then cut to the size EVP_Digest reports, 64 bytes
// for SHA-512.
Sha512 Digest(const std::vector<unsigned char>& data) {
  Sha512 out(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha512(), nullptr);
  out.resize(size);
  return out;
}

// UTF-8 to UTF-16LE code units; nothing when the text is not UTF-8.
std::optional<std::vector<unsigned char>> Utf16Le(const std::string& utf8) {
  std::vector<unsigned char> out;
  auto unit = [&](std::uint32_t u) {
    out.push_back(static_cast<unsigned char>(u & 0xFF));
    out.push_back(static_cast<unsigned char>(u >> 8));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two, 11110xxx three. Any other lead is refused.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // The last continuation byte, at i + extra, must lie inside the text.
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size())) return std::nullopt;
    // For example, "é" (C3 A9): 0xC3 & 0x1F gives 0x03, then (0x03 << 6) | 0x29 gives U+00E9.
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    // Code points above the basic plane become surrogate pairs: U+1F600 gives 0xF600 after
    // subtracting 0x10000, so D83D then DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// EVP_DecodeBlock counts padding as zero bytes, so one byte per trailing '=' is cut: "QQ=="
// decodes to 3 bytes, which are cut to 1.
std::optional<std::string> FromBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n) - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0));
  return out;
}

}  // namespace

// EVP_EncodeBlock writes a terminating NUL, hence the extra byte; the string is then cut to the
// returned length. For example, 64 bytes give 88 characters.
std::string Base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Refuses an empty password or salt, a spin count outside 0..10000000, a password that is not
// UTF-8, and one with more UTF-16 units than kLongestReportPassword; a surrogate pair counts as
// two units. A spin count of 0 yields H0 alone.
std::optional<ReportPasswordHash> HashReportPassword(const std::string& password, const std::string& saltBytes,
                                                     int spinCount) {
  if (password.empty() || saltBytes.empty() || spinCount < 0 || spinCount > kLongestSpinCount) return std::nullopt;
  const auto utf16 = Utf16Le(password);
  if (!utf16 || utf16->size() / 2 > kLongestReportPassword) return std::nullopt;
  // H0 = SHA-512(salt | password); Hn = SHA-512(Hn-1 | n-1 as 32-bit little-endian).
  std::vector<unsigned char> data(saltBytes.begin(), saltBytes.end());
  data.insert(data.end(), utf16->begin(), utf16->end());
  Sha512 hash = Digest(data);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(spinCount); ++i) {
    hash.resize(hash.size() + 4);
    // Appends the round number as four little-endian bytes: round 1 adds 01 00 00 00.
    for (int b = 0; b < 4; ++b) hash[hash.size() - 4 + b] = static_cast<unsigned char>(i >> (8 * b));
    hash = Digest(hash);
  }
  return ReportPasswordHash{Base64(std::string(hash.begin(), hash.end())), Base64(saltBytes), spinCount};
}

// Gives "SHA-512$<spin>$<salt>$<hash>", both in Base64, with the salt before the hash.
std::string ReportPasswordLine(const ReportPasswordHash& hash) {
  return std::string(kAlgorithm) + "$" + std::to_string(hash.spinCount) + "$" + hash.saltValue + "$" + hash.hashValue;
}

// Splits at every '$' and needs exactly four parts. The salt must decode to at least one byte and
// the hash to 64 bytes; the Base64 texts are returned as given, not re-encoded.
std::optional<ReportPasswordHash> ParseReportPasswordLine(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find('$', start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  if (parts.size() != 4 || parts[0] != kAlgorithm) return std::nullopt;
  int spin = -1;
  // from_chars takes a leading '-', so "-1" parses and is then refused by the range check; a '+'
  // or blanks make it stop short and fail.
  const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), spin);
  if (ec != std::errc{} || end != parts[1].data() + parts[1].size() || spin < 0 || spin > kLongestSpinCount)
    return std::nullopt;
  const auto salt = FromBase64(parts[2]);
  const auto hash = FromBase64(parts[3]);
  if (!salt || salt->empty() || !hash || hash->size() != 64) return std::nullopt;
  return ReportPasswordHash{parts[3], parts[2], spin};
}

}  // namespace vudero
