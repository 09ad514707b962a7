// SPDX-License-Identifier: Apache-2.0
#pragma once
// Number texts of the display and the exports. The decimal separator is
// always ".", whatever the machine's locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vudero {

// x rounded to `decimals` decimals (ties to even), then the shortest text
// that reads back as the same value of x's own type: 2.50 shows "2.5", a
// single 0.1 shows "0.1".
std::string ShowRounded(double x, int decimals);
std::string ShowRounded(float x, int decimals);

// x times 10^decimals rounded to the nearest integer, when that is cheap
// and certain: |x| · 10^decimals below 10^12, at most six decimals, and x
// not so close to a tie that the product's own rounding could decide it.
// Nothing otherwise; callers then take the exact (slower) conversion.
std::optional<std::int64_t> ScaledRound(double x, int decimals);

// The text of n / 10^decimals in the fewest digits ("2.5", "-0.0001", "3";
// zero is "0").
std::string ScaledIntegerText(std::int64_t n, int decimals);
// The same text written into `out`, without a string; returns its length.
inline constexpr std::size_t kScaledTextCapacity = 48;
std::size_t WriteScaledInteger(std::int64_t n, int decimals, char (&out)[kScaledTextCapacity]);

// x rounded to `precision` significant digits, in fixed notation with
// exactly `decimals` decimals: ShowFixed(12345.6789, 6, 4) is "12345.7000".
std::string ShowFixed(double x, int precision, int decimals);

// The shortest text that reads back as x, without rounding.
std::string ShowShortest(double x);
std::string ShowShortest(float x);

// Upper-case hexadecimal, zero-padded to at least minDigits digits.
std::string HexText(std::uint32_t value, int minDigits);

}  // namespace vudero
