// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bytes the service commands add to ConfigImage before a configuration
// write: the verification word, the clock, the command word, and the serial
// number with its questions. The window asks and starts the worker; these
// only decide the bytes and the texts.

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "model/config_block.h"

namespace vudero {

// `Set_poverka` starts a heat verification run, `Set_poverkaG` a flow run.
enum class VerificationRun { Heat, Flow };

// The verification word for the time text of `Poverka`: the seconds
// truncated OR 0x8000, for a flow run OR 0xC000. Nothing for one second or
// less (the word is left alone). ConversionError naming `Poverka` when the
// text is no number or the time reaches bit 14 (16384 s), which marks a
// flow run: the longest run of either kind is 16383 s.
std::optional<std::uint16_t> VerificationWord(std::string_view timeText, VerificationRun run);

// Puts the word into the image; true when it did (the display then shows
// the verification precision).
bool SetVerificationWord(ConfigImageBytes& image, std::string_view timeText, VerificationRun run);

// The device clock bytes for a local time, in image order (seconds,
// minutes, hours, day of week 0 = Sunday, day, month, two-digit year), each
// two BCD digits except the day of week, which is a plain number.
std::array<std::uint8_t, 7> ClockBytes(const std::tm& local);
void SetClock(ConfigImageBytes& image, const std::tm& local);
// The computer's local time now.
std::tm LocalTimeNow();

// Command words the device carries out once when they are written. The
// completion of the write puts the clock bytes and the command word back
// as the base holds them (workflow's RestoreOneShotBytes).
enum class CommandWord : std::uint16_t {
  ClockForward = 4177,   // "+1c"
  ClockBack = 4178,      // "-1c"
  ClearArchives = 4181,  // "Стирание архивов"
};
void SetCommandWord(ConfigImageBytes& image, CommandWord word);

// The serial number of a device that has not yet been given one.
inline constexpr std::uint32_t kUnassignedSerial = 500001;

// The questions before a new serial number is written; the second is asked
// only when the device already has a number of its own.
struct SerialNumberQuestions {
  std::string first;
  std::optional<std::string> second;
};
SerialNumberQuestions SerialQuestions(const ConfigImageBytes& image, std::string_view nextCaption);

// The caption of `NextSerial` read as an integer; 0 when it is none (or
// does not fit the 32-bit field).
std::uint32_t SerialFromCaption(std::string_view caption);
void SetSerialNumber(ConfigImageBytes& image, std::string_view nextCaption);
// The caption `NextSerial` takes from a number entered in `SerialN`: the
// value truncated; nothing when the text is no number the field can hold.
std::optional<std::string> SerialCaptionFromEntry(std::string_view serialText);
// The caption after a successful write: the number + 1.
std::string NextSerialCaption(std::string_view caption);

}  // namespace vudero
