// SPDX-License-Identifier: Apache-2.0
#include "model/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace vudero {
namespace {

// Room for any fixed-notation double (up to 309 integer digits) plus the
// decimals the display ever asks for.
constexpr std::size_t kBufferSize = 400;
constexpr int kMaxDecimals = 60;

template <typename T>
std::string NonFiniteText(T x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// Drops the sign of a text whose digits are all zero ("-0.00" -> "0.00").
std::string WithoutNegativeZero(std::string text) {
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

template <typename T>
std::string Shortest(T x) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  if (x == 0) return "0";
  char buf[kBufferSize];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

template <typename T>
std::string Rounded(T x, int decimals) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // Archive tables format tens of thousands of cells a pass. With at most 15
  // significant digits the rounded text itself is the shortest text of the
  // rounded value, so the round trip below is needed only past that.
  if constexpr (std::is_same_v<T, double>) {
    if (const auto scaled = ScaledRound(x, decimals)) return ScaledIntegerText(*scaled, decimals);
  }
  // The fixed conversion rounds the exact binary value once, ties to even.
  char buf[kBufferSize];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  T rounded{};
  std::from_chars(buf, res.ptr, rounded);
  return Shortest(rounded);
}

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr int kMaxScaledDecimals = 6;
// Below this the product's error (half an ulp, < 1.2e-4) cannot reach a
// rounding boundary kept at least kTieMargin away.
constexpr double kMaxScaled = 1e12;
constexpr double kTieMargin = 1e-3;

}  // namespace

std::optional<std::int64_t> ScaledRound(double x, int decimals) {
  if (decimals < 0 || decimals > kMaxScaledDecimals) return std::nullopt;
  const double scaled = x * kPowersOfTen[decimals];
  if (!(std::fabs(scaled) < kMaxScaled)) return std::nullopt;  // also NaN
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < kTieMargin) return std::nullopt;
  return static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
}

std::size_t WriteScaledInteger(std::int64_t n, int decimals, char (&out)[kScaledTextCapacity]) {
  if (n == 0) {
    out[0] = '0';
    return 1;
  }
  // Written from the last digit backwards: this runs for every number cell
  // of the archive tables.
  char* const end = out + kScaledTextCapacity;
  char* p = end;
  std::uint64_t rest = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  int places = std::clamp(decimals, 0, 20);
  while (places > 0 && rest % 10 == 0) {
    rest /= 10;
    --places;
  }
  for (int i = 0; i < places; ++i) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (places > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (n < 0) *--p = '-';
  const auto length = static_cast<std::size_t>(end - p);
  std::copy(p, end, out);
  return length;
}

std::string ScaledIntegerText(std::int64_t n, int decimals) {
  char text[kScaledTextCapacity];
  return std::string(text, WriteScaledInteger(n, decimals, text));
}

std::string ShowRounded(double x, int decimals) { return Rounded(x, decimals); }
std::string ShowRounded(float x, int decimals) { return Rounded(x, decimals); }
std::string ShowShortest(double x) { return Shortest(x); }
std::string ShowShortest(float x) { return Shortest(x); }

std::string ShowFixed(double x, int precision, int decimals) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  precision = std::clamp(precision, 1, 17);
  decimals = std::clamp(decimals, 0, kMaxDecimals);

  // The significant digits and the exponent after rounding to `precision`.
  char sci[64];
  auto sres = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific, precision - 1);
  std::string_view s(sci, static_cast<std::size_t>(sres.ptr - sci));
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const auto ePos = s.find('e');
  int exponent = 0;
  std::from_chars(s.data() + ePos + 1 + (s[ePos + 1] == '+'), s.data() + s.size(), exponent);
  std::string digits;
  for (char c : s.substr(0, ePos)) {
    if (c != '.') digits += c;
  }

  // When the decimals cut before the last significant digit, one rounding
  // at the decimals is the whole job.
  if (decimals <= precision - 1 - exponent) {
    char buf[kBufferSize];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    return WithoutNegativeZero(std::string(buf, res.ptr));
  }

  // Otherwise lay the significant digits out in fixed notation, padded.
  std::string intPart;
  std::string fracPart;
  if (exponent >= 0) {
    const auto intLen = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
      intPart = digits + std::string(intLen - digits.size(), '0');
    } else {
      intPart = digits.substr(0, intLen);
      fracPart = digits.substr(intLen);
    }
  } else {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  fracPart.resize(static_cast<std::size_t>(decimals), '0');
  std::string text = (negative ? "-" : "") + intPart;
  if (decimals > 0) text += "." + fracPart;
  return WithoutNegativeZero(text);
}

std::string HexText(std::uint32_t value, int minDigits) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
  std::string text(buf, res.ptr);
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
  }
  const auto width = static_cast<std::size_t>(std::clamp(minDigits, 0, 8));
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace vudero
