#pragma once
// Reading numbers out of control texts. The decimal separator is always
// "."; surrounding spaces are ignored.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vudero {

// A control's text that is not a number (or not one the field can hold).
// Names the control so the user knows which entry to fix.
class ConversionError : public std::runtime_error {
 public:
  ConversionError(std::string control, std::string text);
  const std::string& control() const { return control_; }
  const std::string& text() const { return text_; }

 private:
  std::string control_;
  std::string text_;
};

// A finite decimal number ("1.5", "-2", "1e3"), else nothing.
std::optional<double> ParseDecimal(std::string_view text);
// A whole decimal number, else nothing.
std::optional<long long> ParseInteger(std::string_view text);
// A non-negative hexadecimal number ("1F", "1f"), else nothing.
std::optional<long long> ParseHex(std::string_view text);

// The text as a decimal number; ConversionError naming `control` if it is none.
double GetDouble(std::string_view text, std::string_view control);

}  // namespace vudero
