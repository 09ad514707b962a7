// SPDX-License-Identifier: Apache-2.0
#include "settings/connection_entries.h"

#include <cctype>
#include <charconv>

namespace vudero {

namespace {

// Gives the caption that RefusalText puts before the range; a value outside the six enumerators
// falls through to the empty string.
const char* FieldCaption(ConnectionField field) {
  switch (field) {
    case ConnectionField::NetAddr:
      return "Сетевой адрес прибора";
    case ConnectionField::NetAddrEnd:
      return "Конец диапазона автопоиска";
    case ConnectionField::BaudRate:
      return "Скорость обмена";
    case ConnectionField::IpPort:
      return "Порт";
    case ConnectionField::Repeat:
      return "Nповт";
    case ConnectionField::Pause:
      return "Пауза";
  }
  return "";
}

}  // namespace

// The address range ends at ClampNetAddr of the largest address, so it follows the auto-search
// state: with auto-search off it is 0..255, and with it on and netAddrEnd at 40 it is 0..40 (255
// is clamped to 64, then pulled down to 40).
NumberRange RangeOf(ConnectionField field, const ConnectionSettings& s) {
  switch (field) {
    case ConnectionField::NetAddr:
      return {0, ClampNetAddr(s, kNetAddrMax)};
    case ConnectionField::NetAddrEnd:
      return {0, kAutoSearchAddrMax};
    case ConnectionField::BaudRate:
      return {kBaudRateMin, kBaudRateMax};
    case ConnectionField::IpPort:
      return {kIpPortMin, kIpPortMax};
    case ConnectionField::Repeat:
      return {kRepeatMin, kRepeatMax};
    case ConnectionField::Pause:
      return {kPauseMin, kPauseMax};
  }
  return {};
}

// Trims blanks, drops one leading '+', then parses the rest whole with from_chars. For example, "
// +12 " in 0..255 gives Accepted 12, "12a" gives NotANumber, "300" gives OutOfRange, and twenty
// nines give OutOfRange.
EntryCheck CheckEntry(const std::string& text, NumberRange range) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin < end && text[begin] == '+') ++begin;  // from_chars takes "-" only
  // A text that is empty after trimming, or is a sign with no digits, is no number; a lone "+"
  // arrives here already empty.
  if (begin == end || (text[begin] == '-' && begin + 1 == end)) return {EntryVerdict::NotANumber};

  long long value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  // On overflow from_chars leaves value untouched but still moves stop past every digit, so
  // overflow is told apart by ec and not by value.
  const auto [stop, ec] = std::from_chars(first, last, value);
  // Digits must run to the trimmed end: "12a" stops at 'a'.
  if (stop != last) return {EntryVerdict::NotANumber};
  // Too many digits to hold is a number all the same, far out of range.
  if (ec == std::errc::result_out_of_range || value < range.min || value > range.max) return {EntryVerdict::OutOfRange};
  if (ec != std::errc()) return {EntryVerdict::NotANumber};
  // The value lies between the range's int bounds, so it fits the int field.
  return {EntryVerdict::Accepted, static_cast<int>(value)};
}

std::string RangeText(NumberRange range) {
  return "от " + std::to_string(range.min) + " до " + std::to_string(range.max);
}

std::string RefusalText(ConnectionField field, NumberRange range) {
  return std::string(FieldCaption(field)) + ": число " + RangeText(range);
}

}  // namespace vudero
