// SPDX-License-Identifier: Apache-2.0
#include "ops/service_commands.h"

#include <cmath>

#include "model/config_layout.h"
#include "model/control_names.h"
#include "model/entry_captions.h"
#include "model/image_access.h"
#include "ops/control_parsing.h"

namespace vudero {
namespace {

// kRunMarker sets bit 15 only; kFlowRunMarker sets bits 15 and 14, so bit 14 tells the two runs
// apart.
constexpr std::uint16_t kRunMarker = 0x8000;
constexpr std::uint16_t kFlowRunMarker = 0xC000;
// 0x3FFF is 16383, the largest time that stays below bit 14.
constexpr double kLongestVerification = 0x3FFF;  // s
constexpr std::string_view kVerificationAllowed = "от 0 до 16383 (0 и 1 - без поверки)";

std::uint8_t Bcd(int value) {
  // Only the last two decimal digits are kept, with negatives folded into 0..99 (-7 gives 93),
  // then packed as two BCD nibbles: 2024 gives 24, stored as 0x24.
  const int twoDigits = ((value % 100) + 100) % 100;
  return static_cast<std::uint8_t>((twoDigits / 10) << 4 | (twoDigits % 10));
}

// Clock bytes in image order (device addresses going down).
constexpr std::array<std::size_t, 7> kClockAddresses{addr::ClockSecond,  addr::ClockMinute, addr::ClockHour,
                                                     addr::ClockWeekday, addr::ClockDay,    addr::ClockMonth,
                                                     addr::ClockYear};

}  // namespace

std::optional<std::uint16_t> VerificationWord(std::string_view timeText, VerificationRun run) {
  const std::string control(ctl::Poverka.name);
  const std::string_view caption = EntryCaption(ctl::Poverka);
  const std::optional<double> seconds = ParseDecimal(timeText);
  if (!seconds) throw ConversionError(control, std::string(timeText), caption, kVerificationAllowed);
  // Times of 1 or less, negatives included, are not an error: they mean no verification run, and
  // nothing is returned.
  if (!(*seconds > 1)) return std::nullopt;
  // Bit 14 tells a flow run from a heat run, so the time of either stays
  // below it.
  const double whole = std::trunc(*seconds);
  if (whole > kLongestVerification) {
    throw ConversionError(control, std::string(timeText), caption, kVerificationAllowed);
  }
  const std::uint16_t marker = run == VerificationRun::Flow ? kFlowRunMarker : kRunMarker;
  // The time is truncated, then the run's marker is added: "120.9" gives 120 = 0x0078, so a heat
  // run gives 0x8078 and a flow run 0xC078. A time of 16383.5 truncates to 16383 and is still
  // taken.
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(whole) | marker);
}

// The image is left unchanged when no word results, and the return value says whether anything was
// written.
bool SetVerificationWord(ConfigImageBytes& image, std::string_view timeText, VerificationRun run) {
  const auto word = VerificationWord(timeText, run);
  if (word) SetImageU16(image.data(), kConfigSize, addr::VerificationTime, *word);
  return word.has_value();
}

std::array<std::uint8_t, 7> ClockBytes(const std::tm& t) {
  // The weekday is stored as tm_wday (0..6) without BCD. The month is shifted from tm's 0-based
  // count, and the year keeps only its last two digits.
  return {Bcd(t.tm_sec),  Bcd(t.tm_min),     Bcd(t.tm_hour),       static_cast<std::uint8_t>(t.tm_wday),
          Bcd(t.tm_mday), Bcd(t.tm_mon + 1), Bcd(t.tm_year + 1900)};
}

void SetClock(ConfigImageBytes& image, const std::tm& local) {
  const std::array<std::uint8_t, 7> bytes = ClockBytes(local);
  // Byte i of ClockBytes goes to kClockAddresses[i], so the two arrays must keep the same order.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    SetImageU8(image.data(), kConfigSize, kClockAddresses[i], bytes[i]);
  }
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void SetCommandWord(ConfigImageBytes& image, CommandWord word) {
  SetImageU16(image.data(), kConfigSize, addr::CommandWord, static_cast<std::uint16_t>(word));
}

std::uint32_t SerialFromCaption(std::string_view caption) {
  const auto value = ParseInteger(caption);
  // Gives 0 for a text that is not a whole number or does not fit 32 bits.
  if (!value || *value < 0 || *value > 0xFFFFFFFFLL) return 0;
  return static_cast<std::uint32_t>(*value);
}

SerialNumberQuestions SerialQuestions(const ConfigImageBytes& image, std::string_view nextCaption) {
  SerialNumberQuestions q;
  q.first = "Записать новый S/N " + std::string(nextCaption);
  const std::uint32_t current = ImageU32(image.data(), kConfigSize, addr::SerialNumber);
  // No second question is asked while the stored serial is still kUnassignedSerial.
  if (current == kUnassignedSerial) return q;
  q.second = current == SerialFromCaption(nextCaption) ? "Текущий серийный номер равен новому! Записать все равно?"
                                                       : "Текущий серийный номер - не номер по умолчению! Записать "
                                                         "все равно?";
  return q;
}

void SetSerialNumber(ConfigImageBytes& image, std::string_view nextCaption) {
  SetImageU32(image.data(), kConfigSize, addr::SerialNumber, SerialFromCaption(nextCaption));
}

std::optional<std::string> SerialCaptionFromEntry(std::string_view serialText) {
  const std::optional<double> value = ParseDecimal(serialText);
  // A fractional entry is truncated, so "123.7" gives "123".
  if (!value || !std::isfinite(*value) || *value < 0 || *value > 4294967295.0) return std::nullopt;
  return std::to_string(static_cast<std::uint32_t>(std::trunc(*value)));
}

std::string NextSerialCaption(std::string_view caption) {
  // The sum is widened to 64 bits, so "4294967295" gives "4294967296" instead of wrapping to 0. A
  // caption that is not a number gives "1".
  return std::to_string(std::uint64_t{SerialFromCaption(caption)} + 1);
}

}  // namespace vudero
