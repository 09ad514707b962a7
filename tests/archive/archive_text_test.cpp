// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "archive/archive_dates.h"
#include "archive/archive_number.h"
#include "archive/archive_source.h"
#include "archive/text_table.h"
#include "archive_fixture.h"
#include "model/image_access.h"

namespace vudero {
namespace {

// Each case gives a value, a number of decimals and the expected text. The cases mark the edges of
// the shown range: -10000 and 1100000 are printed, but -10000.0001 and 1100000.01 give "---", as
// do NaN and infinity. Trailing zeros are dropped, so 2.50 becomes "2.5".
TEST(FormatArchiveNumber, RangeAndFewestDigits) {
  struct Case {
    double x;
    int decimals;
    const char* text;
  };
  // Rounding goes to the given decimals, so 1.23456 becomes "1.2346" and 7.125 at two decimals
  // becomes "7.12". Values of ±0.00004 round to a plain "0" with no sign.
  const std::vector<Case> cases{
      {-10000, 4, "-10000"},
      {-10000.0001, 4, "---"},
      {1100000, 4, "1100000"},
      {1100000.01, 2, "---"},
      {2.50, 4, "2.5"},
      {1.23456, 4, "1.2346"},
      {0.00004, 4, "0"},
      {-0.00004, 4, "0"},
      {7.125, 2, "7.12"},
      {std::nan(""), 4, "---"},
      {std::numeric_limits<double>::infinity(), 2, "---"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatArchiveNumber(c.x, c.decimals), c.text) << c.x;
}

// PeriodValue subtracts two totals stored at the same offset, each a 32-bit whole part followed by
// a float fraction: (1000 + 0.75) − (998 + 0.5) = 2.25. Swapping the two records flips the sign.
TEST(PeriodValue, WholeAndFractionOfBothRecords) {
  std::uint8_t cur[96]{}, prev[96]{};
  testing::PutTotal(cur, record::V2, 1000, 0.75f);
  testing::PutTotal(prev, record::V2, 998, 0.5f);
  EXPECT_DOUBLE_EQ(PeriodValue(cur, prev, record::V2), 2.25);
  EXPECT_DOUBLE_EQ(PeriodValue(prev, cur, record::V2), -2.25);
  // The whole part is unsigned: the top bit is no sign.
  testing::PutTotal(cur, record::Q, 0x80000000u, 0);
  // Nothing was written at Q in prev, so the result is the whole part alone, 0x80000000 =
  // 2147483648, and not a negative number.
  EXPECT_DOUBLE_EQ(PeriodValue(cur, prev, record::Q), 2147483648.0);
}

// Dates have a fixed day.month.year form with leading zeros, while the hour has none ("7:05:09").
// 29.02.2016 is accepted as a leap day.
TEST(ArchiveDates, FixedFormatsAndCalendar) {
  const auto t = MakeArchiveTime(2016, 2, 29, 7, 5, 9);
  ASSERT_TRUE(t);
  EXPECT_EQ(ShortDateText(*t).view(), "29.02.2016");
  EXPECT_EQ(TimeText(*t).view(), "7:05:09");
  EXPECT_EQ(DateTimeText(*t).view(), "29.02.2016 7:05:09");
  EXPECT_EQ(DateTimeText(*MakeArchiveTime(2099, 12, 31, 23, 59, 59)).view(), "31.12.2099 23:59:59");
  // MakeArchiveTime returns nothing for dates the calendar lacks (29.02.2017, 31.04), for month 0
  // and for hour 24.
  EXPECT_FALSE(MakeArchiveTime(2017, 2, 29));
  EXPECT_FALSE(MakeArchiveTime(2016, 4, 31));
  EXPECT_FALSE(MakeArchiveTime(2016, 0, 1));
  EXPECT_FALSE(MakeArchiveTime(2016, 1, 1, 24));
}

// Texts read back unchanged after other cells are set, including one too long for inline storage.
// ClearRow empties every cell of its row, and a cell outside the table (row 7 of 3) reads as
// empty.
TEST(TextTable, CellsKeepTheirTextsAcrossRefills) {
  TextTable table;
  table.Reset(3, 2);
  table.Set(1, 0, "abc");
  table.Set(2, 1, "a longer text than any small string buffer would keep inline");
  table.Set(1, 1, "x");
  EXPECT_EQ(table.Cell(1, 0), "abc");
  EXPECT_EQ(table.Cell(2, 1), "a longer text than any small string buffer would keep inline");
  table.ClearRow(1);
  EXPECT_EQ(table.Cell(1, 0), "");
  EXPECT_EQ(table.Cell(1, 1), "");
  EXPECT_EQ(table.Cell(7, 0), "");
  // Reset to a smaller size drops the earlier contents, so even the old cell (2, 1) now reads as
  // empty.
  table.Reset(1, 1);
  EXPECT_EQ(table.Cell(0, 0), "");
  EXPECT_EQ(table.Cell(2, 1), "");
}

// The config values at offsets 470, 466 and 462 become the three write counts in that order. The
// kind argument 2 passes through as kindCode, and the value at 556 becomes the scheme code.
TEST(ArchiveSource, ReadsModeCountsKindAndSchemeFromTheImages) {
  DeviceImages images;
  std::uint8_t* config = images.configImage.data();
  SetImageU32(config, kConfigSize, 470, 1234);
  SetImageU32(config, kConfigSize, 466, 56);
  SetImageU32(config, kConfigSize, 462, 7);
  SetImageU16(config, kConfigSize, 556, 4);
  SetImageU16(config, kConfigSize, 636, 320);
  SetImageU16(images.indicatorImage.data(), kIndicatorSize, 2366, 0x0100);

  ArchiveSource heat = ArchiveSourceFrom(images, 2);
  EXPECT_EQ(heat.store, images.heatArchiveStore.data());
  EXPECT_EQ(heat.storeSize, kHeatArchiveSize);
  EXPECT_FALSE(heat.layout.indicatorMode);
  EXPECT_EQ(heat.writeCounts, (std::array<std::uint32_t, 3>{1234, 56, 7}));
  EXPECT_EQ(heat.kindCode, 2);
  EXPECT_EQ(heat.schemeCode, 4u);
  // An indicator's link fault left in its image is no fault of a heat meter.
  EXPECT_FALSE(heat.linkFault);
  EXPECT_EQ(heat.energyUnit, 2);

  // In indicator mode with system 5 the source points at the indicator buffer with system 5's
  // layout, kind 0 is read as 1, and the link fault set in the indicator image now counts.
  images.indicatorMode = 1;
  images.selectedSystem = 5;
  SetImageU16(config, kConfigSize, 636, 120);
  const ArchiveSource indicator = ArchiveSourceFrom(images, 0);
  EXPECT_EQ(indicator.store, images.indicatorArchiveBuffer.data());
  EXPECT_EQ(indicator.layout.starts, ArchiveLayoutOf(true, 5).starts);
  EXPECT_EQ(indicator.kindCode, 1);
  EXPECT_TRUE(indicator.linkFault);
}

}  // namespace
}  // namespace vudero
