// SPDX-License-Identifier: Apache-2.0
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vudero {
namespace {

struct RoundedCase {
  double x;
  int decimals;
  const char* text;
};

// 0.125, 0.375, 2.5 and -2.5 are exact in binary, so they test true ties, which go to the even
// digit. Trailing zeros and a bare point are dropped, and -0.0001 at 2 decimals comes out as an
// unsigned "0".
TEST(ShowRounded, RoundsHalfToEvenAndShowsFewestDigits) {
  const RoundedCase cases[] = {
      {2.50, 2, "2.5"},      {9.99999, 4, "10"},
      {10.0004, 3, "10"},    {150.126, 2, "150.13"},
      {0.125, 2, "0.12"},    {0.375, 2, "0.38"},
      {2.5, 0, "2"},         {3.5, 0, "4"},
      {-2.5, 0, "-2"},       {-0.0001, 2, "0"},
      {1000.5, 4, "1000.5"}, {860.27515028, 6, "860.27515"},
      {3601.8, 4, "3601.8"}, {1e20, 2, "100000000000000000000"},
      {1.5, 2, "1.5"},       {0.0, 3, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowRounded(c.x, c.decimals), c.text) << c.x << " at " << c.decimals;
  }
}

TEST(ShowRounded, ASingleReadsBackAsASingle) {
  // For a single, the digits are the shortest that read back as that single, so 0.1f shows "0.1"
  // even at 8 decimals. Widened to a double it needs 17 digits.
  EXPECT_EQ(ShowRounded(0.1f, 4), "0.1");
  EXPECT_EQ(ShowRounded(0.1f, 8), "0.1");
  EXPECT_EQ(ShowRounded(1.005f, 2), "1");  // the single lies below 1.005
  EXPECT_EQ(ShowShortest(0.1f), "0.1");
  EXPECT_EQ(ShowShortest(static_cast<double>(0.1f)), "0.10000000149011612");
}

// The exact road: one fixed rounding, read back, the shortest text of that.
std::string ExactRounded(double x, int decimals) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  double rounded = 0;
  std::from_chars(buf, res.ptr, rounded);
  // A fixed rounding that reaches zero, minus zero included, becomes "0", matching what
  // ShowRounded gives for -0.0001.
  if (rounded == 0) return "0";
  // Without a precision, to_chars gives the shortest fixed text that reads back as the rounded
  // double, which drops trailing zeros.
  res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

TEST(ShowRounded, CheapPathAgreesWithTheExactConversion) {
  // Archive-like values (differences of totals, scaled readings), binary
  // ties, values next to the cheap path's bounds, and both signs.
  std::vector<double> values = {0.125,         0.375,          2.5,       1e-7,       999999.99995,
                                1099999.99995, 123456.7890125, 0.1 + 0.2, 1e6 - 1e-7, 9.9999995e5};
  std::mt19937_64 random(20261216);  // a fixed script, the same on every run
  std::uniform_real_distribution<double> spread(-10000, 1100000);
  for (int i = 0; i < 20000; ++i) values.push_back(spread(random));
  for (int i = 0; i < 2000; ++i) {
    const float a = static_cast<float>(spread(random));
    // Differences of two singles about 0.37 apart stand in for the differences of stored totals.
    values.push_back(static_cast<double>(a) - static_cast<double>(static_cast<float>(a - 0.37f)));
    // ldexp(i, -(i % 12)) is i / 2^k, an exact binary fraction, and many of these are exact ties
    // at some decimal count.
    values.push_back(std::ldexp(static_cast<double>(i), -(i % 12)));  // binary fractions and ties
  }
  for (double bound : {1e12, 1e11, 1e8, 1e6}) values.push_back(std::nextafter(bound, 0.0) / 1e3);
  for (const double v : values) {
    for (const double x : {v, -v}) {
      for (int d = 0; d <= 7; ++d) {
        ASSERT_EQ(ShowRounded(x, d), ExactRounded(x, d)) << std::hexfloat << x << " at " << d;
        // When ScaledRound returns a value, it is the rounded number as an integer count of 10^-d.
        // The text built from it must parse to exactly n / 10^d.
        if (const auto n = ScaledRound(x, d)) {
          // The integer over the power of ten is the double the text reads as.
          double read = 0;
          const std::string text = ScaledIntegerText(*n, d);
          std::from_chars(text.data(), text.data() + text.size(), read);
          double power = 1;
          // Powers of ten up to 10^7 are exact in a double, so repeated multiplication introduces
          // no error here.
          for (int k = 0; k < d; ++k) power *= 10;
          ASSERT_EQ(read, static_cast<double>(*n) / power) << text;
        }
      }
    }
  }
}

TEST(ShowRounded, NonFiniteValuesHaveTexts) {
  // Non-finite values print in capitals, and infinity keeps its sign.
  EXPECT_EQ(ShowRounded(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
  EXPECT_EQ(ShowRounded(-std::numeric_limits<float>::infinity(), 2), "-INF");
}

struct FixedCase {
  double x;
  int precision;
  int decimals;
  const char* text;
};

// ShowFixed rounds once, at whichever limit cuts more digits, then pads with zeros. 12345.6789 at
// 6 significant digits is 12345.7, padded to "12345.7000". 2.675 at 2 decimals rounds the double
// directly to "2.67", with no first rounding to 2.67500.
TEST(ShowFixed, KeepsSignificantDigitsAndPadsDecimals) {
  const FixedCase cases[] = {
      {12345.6789, 6, 4, "12345.7000"},
      {12345.6789, 15, 5, "12345.67890"},
      {1234567.0, 5, 2, "1234600.00"},
      {0.000123456, 3, 6, "0.000123"},
      {0.0001239, 3, 8, "0.00012400"},
      {99.9996, 5, 3, "100.000"},
      {2.675, 6, 2, "2.67"},       // the double lies below 2.675
      {0.12345, 16, 4, "0.1235"},  // one rounding, at the decimals
      {-1.25, 6, 1, "-1.2"},
      {-0.001, 6, 2, "0.00"},
      {0.0, 6, 3, "0.000"},
      {42.0, 6, 0, "42"},
  };
  // -1.25 is an exact tie and goes to the even digit, giving -1.2. -0.001 rounds to an unsigned
  // "0.00", and 0 decimals gives no point.
  for (const auto& c : cases) {
    EXPECT_EQ(ShowFixed(c.x, c.precision, c.decimals), c.text) << c.x << " p=" << c.precision << " d=" << c.decimals;
  }
}

}  // namespace
}  // namespace vudero
