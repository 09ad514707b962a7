#include "model/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vudero {
namespace {

struct RoundedCase {
  double x;
  int decimals;
  const char* text;
};

TEST(ShowRounded, RoundsHalfToEvenAndShowsFewestDigits) {
  const RoundedCase cases[] = {
      {2.50, 2, "2.5"},          {9.99999, 4, "10"},        {10.0004, 3, "10"},
      {150.126, 2, "150.13"},    {0.125, 2, "0.12"},        {0.375, 2, "0.38"},
      {2.5, 0, "2"},             {3.5, 0, "4"},             {-2.5, 0, "-2"},
      {-0.0001, 2, "0"},         {1000.5, 4, "1000.5"},     {860.27515028, 6, "860.27515"},
      {3601.8, 4, "3601.8"},     {1e20, 2, "100000000000000000000"},
      {1.5, 2, "1.5"},           {0.0, 3, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowRounded(c.x, c.decimals), c.text) << c.x << " at " << c.decimals;
  }
}

TEST(ShowRounded, ASingleReadsBackAsASingle) {
  EXPECT_EQ(ShowRounded(0.1f, 4), "0.1");
  EXPECT_EQ(ShowRounded(0.1f, 8), "0.1");
  EXPECT_EQ(ShowRounded(1.005f, 2), "1");  // the single lies below 1.005
  EXPECT_EQ(ShowShortest(0.1f), "0.1");
  EXPECT_EQ(ShowShortest(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(ShowRounded, NonFiniteValuesHaveTexts) {
  EXPECT_EQ(ShowRounded(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
  EXPECT_EQ(ShowRounded(-std::numeric_limits<float>::infinity(), 2), "-INF");
}

struct FixedCase {
  double x;
  int precision;
  int decimals;
  const char* text;
};

TEST(ShowFixed, KeepsSignificantDigitsAndPadsDecimals) {
  const FixedCase cases[] = {
      {12345.6789, 6, 4, "12345.7000"},
      {12345.6789, 15, 5, "12345.67890"},
      {1234567.0, 5, 2, "1234600.00"},
      {0.000123456, 3, 6, "0.000123"},
      {0.0001239, 3, 8, "0.00012400"},
      {99.9996, 5, 3, "100.000"},
      {2.675, 6, 2, "2.67"},           // the double lies below 2.675
      {0.12345, 16, 4, "0.1235"},      // one rounding, at the decimals
      {-1.25, 6, 1, "-1.2"},
      {-0.001, 6, 2, "0.00"},
      {0.0, 6, 3, "0.000"},
      {42.0, 6, 0, "42"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowFixed(c.x, c.precision, c.decimals), c.text)
        << c.x << " p=" << c.precision << " d=" << c.decimals;
  }
}

}  // namespace
}  // namespace vudero
