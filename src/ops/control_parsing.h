// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading numbers out of control texts. The decimal separator is always
// "."; surrounding spaces are ignored.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vudero {

// A write that stops before anything is sent, with the reason the user
// reads.
class WriteRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A control's text that is not a number (or not one the field can hold).
// The message names the field as the window captions it and what it
// takes; control() is the objectName (or grid cell key) behind it.
class ConversionError : public WriteRefused {
 public:
  ConversionError(std::string control, std::string text, std::string_view caption, std::string_view allowed);
  const std::string& control() const { return control_; }
  const std::string& text() const { return text_; }

 private:
  std::string control_;
  std::string text_;
};

// A finite decimal number ("1.5", "-2", "1e3"), else nothing.
std::optional<double> ParseDecimal(std::string_view text);
// The single nearest to a decimal text. Nothing when the text is no number
// or its value is none a single holds: beyond the largest single, or so
// small that it would become 0.
std::optional<float> ParseSingle(std::string_view text);
// A whole decimal number, else nothing.
std::optional<long long> ParseInteger(std::string_view text);
// A non-negative hexadecimal number ("1F", "1f"), else nothing.
std::optional<long long> ParseHex(std::string_view text);

// The text as a decimal number; ConversionError naming `control` (shown
// as `caption`) if it is none.
double GetDouble(std::string_view text, std::string control, std::string_view caption);

// What the refusal messages say a field takes.
inline constexpr std::string_view kAnyNumber = "число, дробная часть через точку";
inline constexpr std::string_view kSingleRange = "0 или от 1e-45 до 3.4028235e+38 по модулю";

}  // namespace vudero
