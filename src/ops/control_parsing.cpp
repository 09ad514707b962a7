// SPDX-License-Identifier: Apache-2.0
#include "ops/control_parsing.h"

#include <charconv>
#include <cmath>

namespace vudero {
namespace {

// Only spaces and tabs are stripped, at both ends; a text that is all blanks gives an empty view,
// which ParseWhole then refuses.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// from_chars takes no leading "+"; the user may type one.
std::string_view WithoutPlus(std::string_view text) {
  // A "+" directly before "-" is kept, so "+-5" stays refused instead of reading as -5; a lone "+"
  // is kept too and fails to parse.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// from_chars reports a value beyond the type's range, and one that would
// round to zero, as out of range: both are refused.
template <typename T, typename... Args>
std::optional<T> ParseWhole(std::string_view text, Args... args) {
  // Trimming comes before the plus is removed, so " +5 " parses, but "+ 5" does not: the space
  // after the plus is left and from_chars stops on it.
  text = WithoutPlus(Trimmed(text));
  if (text.empty()) return std::nullopt;
  T value{};
  const auto end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value, args...);
  // A parse that stops early, as in "12abc" or "1.5" read as an integer, is refused rather than
  // read as a prefix.
  if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// The allowed part is appended only when it is non-empty.
ConversionError::ConversionError(std::string control, std::string text, std::string_view caption,
                                 std::string_view allowed)
    : WriteRefused("\"" + text + "\" - неверное значение поля «" + std::string(caption) + "»" +
                   (allowed.empty() ? std::string() : "; допустимо: " + std::string(allowed))),
      control_(std::move(control)),
      text_(std::move(text)) {}

std::optional<double> ParseDecimal(std::string_view text) {
  // from_chars in general format also reads "inf" and "nan"; the finiteness check turns those into
  // nothing.
  const auto value = ParseWhole<double>(text, std::chars_format::general);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<float> ParseSingle(std::string_view text) {
  // A text beyond the float range, such as "1e39", fails here as out of range.
  const auto value = ParseWhole<float>(text, std::chars_format::general);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<long long> ParseInteger(std::string_view text) { return ParseWhole<long long>(text, 10); }

std::optional<long long> ParseHex(std::string_view text) {
  const auto trimmed = Trimmed(text);
  // Signs are refused explicitly: from_chars in base 16 would read a leading "-", and WithoutPlus
  // would strip a "+".
  if (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+')) return std::nullopt;
  return ParseWhole<long long>(trimmed, 16);
}

double GetDouble(std::string_view text, std::string control, std::string_view caption) {
  if (const auto value = ParseDecimal(text)) return *value;
  throw ConversionError(std::move(control), std::string(text), caption, kAnyNumber);
}

}  // namespace vudero
