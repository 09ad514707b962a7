// SPDX-License-Identifier: Apache-2.0
// The calibration grid: stored coefficients on every pass, running
// averages of the selected mode while the service page is active.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "display/calibration_grid.h"
#include "display_fixture.h"

namespace vudero::testing {
namespace {

// The text of one calibration grid cell, copied out of the display state.
std::string Cell(const Fixture& f, int col, int row) {
  return std::string(f.state.CellText(kCalibrationGrid, col, row));
}

// The service page is not active, so only the stored values in column 4 are written.
TEST(CalibrationGridTest, StoredCoefficientsShowOnEveryPass) {
  Fixture f;
  f.Config()
      .U16(740, static_cast<std::uint16_t>(-12))
      .F(742, 0.25f)
      .F(752 - 16, 3)
      .F(720 - 16, 4)
      .F(752 - 20, 5);  // point 5 has no measured value
  f.Run();
  EXPECT_EQ(Cell(f, 4, 2), "-12");
  EXPECT_EQ(Cell(f, 4, 3), "1677721.6");
  EXPECT_EQ(Cell(f, 4, 4), "0.75");
  EXPECT_EQ(Cell(f, 4, 5), "0");
  // Inactive page: no sampling and the labels of start-up stay.
  EXPECT_EQ(f.state.memory.calibrationAverages[0].count, 0);
  EXPECT_EQ(Cell(f, 5, 0), "P2");
  EXPECT_EQ(Cell(f, 0, 17), "Калибр R3=100 ом");
}

// The zero is 100 and the readings 110, 112 and 114 average 112, so column 1 shows 112 - 100 = 12.
// Cell 0,0 shows the last raw reading.
TEST(CalibrationGridTest, ZeroModeAveragesAdcCountsAboveTheZero) {
  Fixture f;
  f.inputs.servicePageActive = true;
  f.inputs.calibrationMode = 2;
  f.Config().U16(740, 100);
  for (int raw : {110, 112, 114}) {
    f.Config().U32(addr::AdcLast0, static_cast<std::uint32_t>(raw));
    f.Run();
  }
  EXPECT_EQ(Cell(f, 1, 2), "12");
  EXPECT_EQ(Cell(f, 2, 2), "0");
  EXPECT_EQ(Cell(f, 0, 0), "114");
  EXPECT_EQ(f.state.memory.calibrationAverages[0].count, 3);
}

TEST(CalibrationGridTest, ResistanceZeroSkipsReadingsOutOfRange) {
  Fixture f;
  f.inputs.servicePageActive = true;
  f.inputs.calibrationMode = 12;
  // Three stored values of 5, each subtracted in the expected cells below.
  f.Config().U32(808, 5).U32(804, 5).U32(792, 5);
  // Both second-channel readings fall outside the accepted range. That channel's slot keeps count
  // 0, and its cell shows 0 - 5.
  const std::int32_t channel2[] = {2500, -2000};
  for (int i = 0; i < 2; ++i) {
    f.Config()
        .U32(addr::AdcLast0 - 4, static_cast<std::uint32_t>(10 + 10 * i))
        .U32(addr::AdcLast0 - 8, static_cast<std::uint32_t>(channel2[i]))
        .U32(addr::AdcLast0 - 12, static_cast<std::uint32_t>(-1999));
    f.Run();
  }
  EXPECT_EQ(Cell(f, 1, 12), "10");  // (10 + 20) / 2 - 5
  EXPECT_EQ(Cell(f, 2, 12), "-5");  // no sample: average 0
  // The third channel's reading of -1999 is taken: -1999 - 5 gives -2004. Cell 0,0 shows that same
  // last raw reading.
  EXPECT_EQ(Cell(f, 5, 12), "-2004");
  EXPECT_EQ(f.state.memory.calibrationAverages[2].count, 0);
  EXPECT_EQ(Cell(f, 0, 0), "-1999");
}

// An input mode fills its reference cell with a preset only while the cell is empty. Once the user
// has typed "98", the next pass leaves it alone.
TEST(CalibrationGridTest, InputModesPresetAnEmptyReferenceOnly) {
  struct Case {
    int mode;
    std::size_t measuredAddress;  // the mode's input, measured value
    const char* preset;
  };
  // Measured inputs from A 96 upwards: R3, P2 current, P1 current, R2, R1.
  const Case cases[] = {{13, 112, "100"}, {14, 108, "100"}, {15, 104, "10"}, {16, 100, "10"}, {17, 96, "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Fixture f;
    f.inputs.servicePageActive = true;
    f.inputs.calibrationMode = c.mode;
    f.Config().F(c.measuredAddress, 99.5f);
    f.Run();
    EXPECT_EQ(Cell(f, 1, c.mode), "99.5");
    EXPECT_EQ(Cell(f, 2, c.mode), c.preset);
    f.state.controls.Cell(kCalibrationGrid, 2, c.mode).text = "98";
    f.Config().F(c.measuredAddress, 100.5f);
    f.Run();
    // Column 1 is the running average: (99.5 + 100.5) / 2 = 100.
    EXPECT_EQ(Cell(f, 1, c.mode), "100");
    EXPECT_EQ(Cell(f, 2, c.mode), "98");
  }
}

// No calibrationMode is set, and the grid runs in work mode. Row 1 shows running values, and flow
// is the mean of 2.5 and 3.5.
TEST(CalibrationGridTest, WorkModeShowsRunningValuesAndNoSelectionMeansWork) {
  Fixture f;
  f.inputs.servicePageActive = true;
  f.Config().F(addr::FlowG1Vol, 2.5f).F(addr::TempT1, 70.123456f).F(addr::PressP2, 0.4f);
  f.Run();
  f.Config().F(addr::FlowG1Vol, 3.5f);
  f.Run();
  EXPECT_EQ(Cell(f, 1, 1), "3.00000");
  EXPECT_EQ(Cell(f, 0, 0), "3.5");
  // Each column has its own format: "3.00000", "70.1235" and "0.4000".
  EXPECT_EQ(Cell(f, 2, 1), "70.1235");
  EXPECT_EQ(Cell(f, 5, 1), "0.4000");
  EXPECT_EQ(Cell(f, 1, 0), "прибор");
}

TEST(CalibrationGridTest, FlowPointModesScaleByMaximumFlow) {
  Fixture f;
  f.inputs.servicePageActive = true;
  f.inputs.calibrationMode = 7;
  // 1100 raw counts less the zero of 100 leaves 1000.
  f.Config().U16(740, 100).F(742, 0.001f).F(addr::G1MaxFlow, 60).U32(addr::AdcLast0, 1100);
  f.Run();
  EXPECT_EQ(Cell(f, 1, 7), "60.00000284984708");  // 1000 × 0.001f × 60
  // The raw cell shows the scaled value, the same text as the row's average. Its trailing digits
  // come from 0.001f, which a float cannot hold exactly.
  EXPECT_EQ(Cell(f, 0, 0), Cell(f, 1, 7));
}

// The averages belong to the mode they were collected in: another mode
// starts anew, and a step of another row than theirs gets none.
TEST(CalibrationGridTest, AveragesBelongToTheirMode) {
  Fixture f;
  f.inputs.servicePageActive = true;
  f.inputs.calibrationMode = 2;
  f.Config().U16(740, 100).U32(addr::AdcLast0, 112);
  f.Run();
  f.Run();
  // Two passes in mode 2 give two samples.
  EXPECT_EQ(f.state.memory.calibrationAverages[0].count, 2);
  EXPECT_EQ(CalibrationSamplesOfRow(f.state, 2)[0].count, 2);
  // A row's samples come only from passes in its own mode.
  EXPECT_EQ(CalibrationSamplesOfRow(f.state, 13)[0].count, 0) << "row 2's samples for row 13";

  // Switching to mode 13 starts over: its first pass makes the count 1, and mode 2's samples are
  // gone.
  f.inputs.calibrationMode = 13;
  f.Run();
  EXPECT_EQ(f.state.memory.calibrationAverages[0].count, 1);
  EXPECT_EQ(CalibrationSamplesOfRow(f.state, 13)[0].count, 1);
  EXPECT_EQ(CalibrationSamplesOfRow(f.state, 2)[0].count, 0);
}

}  // namespace
}  // namespace vudero::testing

namespace vudero {
namespace {

// ShowCalibrationStep writes the step into its row and, in every case, empties the averages set
// here in slots 0 and 3.
TEST(CalibrationGridTest, StepShowsItsRowAndClearsTheAverages) {
  struct Case {
    int row;
    std::optional<double> coefficient;
    std::vector<std::tuple<int, int, std::string>> cells;  // column, row, text
  };
  // Row 2 resets column 1 and the raw cell to "0". Rows 3 and 15 put the step's "7.5" in column 1.
  // Row 7 leaves those cells alone. Row 12 resets columns 1 and 2 and keeps the old coefficient,
  // since none is given. Row 15 empties the raw cell.
  const Case cases[] = {
      {2, 112, {{1, 2, "0"}, {0, 0, "0"}, {4, 2, "112"}}},
      {3, 0.5, {{1, 3, "7.5"}, {0, 0, "0"}, {4, 3, "0.5"}}},
      {7, 1.25, {{1, 7, "avg"}, {0, 0, "raw"}, {4, 7, "1.25"}}},
      {12, std::nullopt, {{1, 12, "0"}, {2, 12, "0"}, {0, 0, "0"}, {4, 12, "old"}}},
      {15, 2.5, {{1, 15, "7.5"}, {0, 0, ""}, {4, 15, "2.5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    DisplayState state;
    ControlWriter w(state);
    w.CellText(kCalibrationGrid, 1, c.row, "avg");
    w.CellText(kCalibrationGrid, 0, 0, "raw");
    w.CellText(kCalibrationGrid, 4, c.row, "old");
    state.memory.calibrationAverages[0] = {30, 3};
    state.memory.calibrationAverages[3] = {4, 1};
    // The averages must start non-empty, so that clearing them can be seen.
    ASSERT_TRUE(HasCalibrationSamples(state));

    ShowCalibrationStep(state, c.row, "7.5", c.coefficient);
    for (const auto& [col, row, text] : c.cells)
      EXPECT_EQ(state.controls.Cell(kCalibrationGrid, col, row).text, text) << col << "," << row;
    EXPECT_FALSE(HasCalibrationSamples(state));
  }
}

}  // namespace
}  // namespace vudero
