// SPDX-License-Identifier: Apache-2.0
// Cyclic reading: history rows in the hourly table, the trend table.
#include <gtest/gtest.h>

#include "display/cycle_history.h"
#include "display_fixture.h"

namespace vudero::testing {
namespace {

// Starting the cycle leaves a header and one empty row. Each pass fills the last row, numbered
// from 0, and appends an empty one. Two passes therefore give four rows and a history counter of
// 2.
TEST(CycleHistoryTest, EachPassFillsTheLastRowAndGrowsTheTable) {
  Fixture f;
  f.inputs.cyclicReading = true;
  f.Config()
      .U16(addr::SchemeCode, 5)
      .Total(addr::TotalQ, 1, 0.163f)
      .F(addr::TempT1, 65.4321f)
      .F(addr::PressP1, 0.61f)
      .F(addr::FlowG1Vol, 12.5f)
      .F(addr::FlowG2Vol, 12.25f)
      .F(addr::FlowG2Mass, 12.0f)
      .F(addr::PowerW, 1.163f);
  StartCycleDisplay(f.state);
  f.Run();
  f.Run();
  const TextTable& t = f.state.archives.hour.cells;
  ASSERT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.Cell(0, 2), "Q,Гкал");
  EXPECT_EQ(t.Cell(0, 8), "Т2,°C");
  EXPECT_EQ(t.Cell(1, 0), "0");
  EXPECT_EQ(t.Cell(2, 0), "1");
  EXPECT_EQ(t.Cell(2, 1), "12:34:56 16/12/2026");
  EXPECT_EQ(t.Cell(2, 2), "1.0000");  // 1.163 MWh in Gcal
  EXPECT_EQ(t.Cell(2, 7), "65.43");
  EXPECT_EQ(t.Cell(2, 10), "0.61");
  EXPECT_EQ(t.Cell(2, 13), "12.500");
  EXPECT_EQ(t.Cell(2, 15), "12.250");
  EXPECT_EQ(t.Cell(2, 16), "12.000");  // the device's own G2 mass flow
  EXPECT_EQ(t.Cell(2, 17), "1.000");
  EXPECT_EQ(t.Cell(3, 0), "");
  EXPECT_FALSE(f.state.archivesDecoded);
  EXPECT_TRUE(f.state.hourTableHoldsHistory);
  EXPECT_EQ(f.state.memory.historyCounter, 2);

  // A single read afterwards brings the archive records back.
  f.inputs.cyclicReading = false;
  // With cyclic reading off, the next pass puts the archive header back into the hour table.
  f.Run();
  EXPECT_FALSE(f.state.hourTableHoldsHistory);
  EXPECT_EQ(f.state.archives.hour.cells.Cell(0, record_col::Q), "Q");
}

TEST(CycleHistoryTest, WithoutSecondFlowThePowerTakesTheG2Column) {
  Fixture f;
  f.inputs.cyclicReading = true;
  f.Config().U16(addr::SchemeCode, 1).F(addr::FlowG2Vol, 12.25f).F(addr::PowerW, 1.163f);
  StartCycleDisplay(f.state);
  f.Run();
  const TextTable& t = f.state.archives.hour.cells;
  EXPECT_EQ(t.Cell(1, 15), "1.000");
  EXPECT_EQ(t.Cell(1, 16), "");
  EXPECT_EQ(t.Cell(1, 17), "");
}

// Outside a cycle each pass replaces the single trend row, so the second read's time of 2000 is
// what remains. In a cycle, rows accumulate up to kTrendRowLimit and the oldest are dropped, so
// 1005 passes leave times 5 to 1004.
TEST(CycleHistoryTest, TrendKeepsOneRowPerSingleReadAndAThousandInACycle) {
  Fixture f;
  f.Config().F(addr::TempT1, 70).F(addr::GraphT21, 21);
  f.inputs.pcDateTime = 1000;
  f.Run();
  f.inputs.pcDateTime = 2000;
  f.Run();
  ASSERT_EQ(f.state.trend.size(), 1u);
  EXPECT_EQ(f.state.trend.front().dateTime, 2000);
  EXPECT_EQ(f.state.trend.front().tempT1, 70.0f);
  EXPECT_EQ(f.state.trend.front().graphT21, 21.0f);

  f.inputs.cyclicReading = true;
  StartCycleDisplay(f.state);
  for (int i = 0; i < 1005; ++i) {
    f.inputs.pcDateTime = i;
    f.Run();
  }
  ASSERT_EQ(f.state.trend.size(), kTrendRowLimit);
  EXPECT_EQ(f.state.trend.front().dateTime, 5);
  EXPECT_EQ(f.state.trend.back().dateTime, 1004);
  EXPECT_TRUE(f.state.chartShowsTrend);
}

// A service-page pass adds one sample to the first calibration average. Starting the cycle resets
// that count and cuts the hour table back to a header plus one empty row.
TEST(CycleHistoryTest, CycleStartClearsAveragesAndTable) {
  Fixture f;
  f.inputs.servicePageActive = true;
  f.Run();
  ASSERT_EQ(f.state.memory.calibrationAverages[0].count, 1);
  StartCycleDisplay(f.state);
  EXPECT_EQ(f.state.memory.calibrationAverages[0].count, 0);
  EXPECT_EQ(f.state.archives.hour.cells.RowCount(), 2);
  EXPECT_EQ(f.state.archives.hour.cells.Cell(1, record_col::Number), "");
}

}  // namespace
}  // namespace vudero::testing
