// SPDX-License-Identifier: Apache-2.0
#include "display/calibration_grid.h"

#include <cmath>

#include "model/number_format.h"

namespace vudero {

namespace {

constexpr int kRewrittenHeaders = 4;  // the active page rewrites columns 1..4 only

// nearbyint rounds in the current rounding mode. RoundTo(1.23456, 4) scales to 12345.6, rounds to
// 12346 and returns 1.2346.
double RoundTo(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(x * scale) / scale;
}

std::string Fixed4(double x) { return ShowFixed(RoundTo(x, 4), 16, 4); }

// Fills row 0 at columns 1..count from kCalibrationHeaders, and column 0 at every mode row from
// kCalibrationRowNames. count must not exceed the size of kCalibrationHeaders.
void Headers(ControlWriter& w, int count) {
  for (int col = 1; col <= count; ++col) {
    w.CellText(kCalibrationGrid, col, 0, std::string(kCalibrationHeaders[static_cast<std::size_t>(col - 1)]));
  }
  for (int row = 1; row <= kCalibrationModes; ++row) {
    w.CellText(kCalibrationGrid, 0, row, std::string(kCalibrationRowNames[static_cast<std::size_t>(row - 1)]));
  }
}

// The input measured by calibration modes 13..17.
CalInput InputOfMode(int mode) {
  constexpr CalInput inputs[] = {CalR1, CalR2, CalP1Current, CalP2Current, CalR3};
  // Mode 13 maps to CalR1 and mode 17 to CalR3. This is reached only for modes above 12.
  return inputs[mode - 13];
}

void Add(CalibrationAverage& avg, double sample) {
  avg.sum += sample;
  // The count is what HasCalibrationSamples checks and what tells a real average from none.
  ++avg.count;
}

void SampleSelectedMode(ControlWriter& w, const CalibrationInputs& in, int mode) {
  // The averages live in the display state's memory, so they keep accumulating across passes.
  auto& avg = w.state().memory.calibrationAverages;
  const ConfigBlock& c = in.config;
  const ServiceDiagnostics& d = in.diagnostics;
  const auto cell = [&](int col, int row, std::string text) {
    w.CellText(kCalibrationGrid, col, row, std::move(text));
  };

  if (mode == 1) {
    // Mode 1 averages four values: volume flow and the raw R1, R2 and R3. Only the flow average is
    // shown. Cell (0,0) shows the latest flow sample.
    Add(avg[0], in.current.flowG1Vol);
    Add(avg[1], d.calInputRaw[CalR1]);
    Add(avg[2], d.calInputRaw[CalR2]);
    Add(avg[3], d.calInputRaw[CalR3]);
    cell(1, 1, ShowFixed(RoundTo(avg[0].Value(), 5), 15, 5));
    cell(0, 0, ShowShortest(in.current.flowG1Vol));
    cell(2, 1, Fixed4(in.current.tempT1));
    cell(3, 1, Fixed4(in.current.tempT2));
    cell(6, 1, Fixed4(in.current.tempT3));
    cell(4, 1, Fixed4(in.current.pressP1));
    cell(5, 1, Fixed4(in.current.pressP2));
  } else if (mode == 2) {
    // Mode 2 averages the first ADC reading minus the stored zero.
    Add(avg[0], static_cast<double>(d.adcLast[0]) - c.calZero);
    cell(2, 2, "0");
    cell(1, 2, ShowShortest(avg[0].Value()));
    cell(0, 0, std::to_string(d.adcLast[0]));
  } else if (mode <= 11) {
    // In modes 3..11 the sample is (ADC − zero) × factor. Both the average and the latest sample
    // are scaled by g1MaxFlow for display.
    const double sample = (static_cast<double>(d.adcLast[0]) - c.calZero) * c.calFactor;
    Add(avg[0], sample);
    cell(1, mode, ShowShortest(avg[0].Value() * c.g1MaxFlow));
    cell(0, 0, ShowShortest(sample * c.g1MaxFlow));
  } else if (mode == 12) {
    // Readings outside the converter's range are noise, not zero offsets.
    for (int i = 1; i <= 3; ++i) {
      const std::int32_t reading = d.adcLast[static_cast<std::size_t>(i)];
      // A reading such as 2500 is skipped without counting, so the three averages may hold
      // different counts. Cell (0,0) ends up with the last reading accepted.
      if (reading < -1999 || reading > 1999) continue;
      Add(avg[static_cast<std::size_t>(i)], reading);
      cell(0, 0, std::to_string(reading));
    }
    // The averages are shown minus the stored offsets.
    cell(1, 12, ShowShortest(avg[1].Value() - c.calOffset1));
    cell(2, 12, ShowShortest(avg[2].Value() - c.calOffset2));
    cell(5, 12, ShowShortest(avg[3].Value() - c.calOffset3));
  } else {
    const CalInput input = InputOfMode(mode);
    Add(avg[0], d.calInputMeasured[input]);
    cell(1, mode, ShowShortest(avg[0].Value()));
    cell(0, 0, ShowShortest(d.calInputRaw[input]));
    ControlValue& reference = w.Cell(kCalibrationGrid, 2, mode);
    // The reference in column 2 gets a default only when it is empty, so a typed reference is
    // kept. Modes 15 and 16 get "10"; the others get "100".
    if (reference.text.empty()) w.CellText(kCalibrationGrid, 2, mode, (mode == 15 || mode == 16) ? "10" : "100");
  }
}

}  // namespace

void LabelCalibrationGrid(DisplayState& state) {
  ControlWriter w(state);
  Headers(w, static_cast<int>(kCalibrationHeaders.size()));
}

void ShowCalibrationGrid(ControlWriter& w, const CalibrationInputs& in) {
  const ConfigBlock& c = in.config;
  w.CellText(kCalibrationGrid, 4, 2, std::to_string(c.calZero));
  w.CellText(kCalibrationGrid, 4, 3, ShowShortest(double{c.calFactor} * 16777216 * 0.4));
  // Rows 4..11 of column 4 show CalibrationRatio for that row.
  for (int i = 4; i <= 11; ++i) w.CellText(kCalibrationGrid, 4, i, ShowShortest(CalibrationRatio(c, i)));

  // The stored coefficients above are written on every pass. Headers and sampling happen only
  // while the service page is active.
  if (!in.servicePageActive) return;
  Headers(w, kRewrittenHeaders);
  // A mode outside 1..kCalibrationModes, such as 0, counts as mode 1.
  const int mode = in.mode >= 1 && in.mode <= kCalibrationModes ? in.mode : 1;
  // Samples of one mode mean nothing to another: the averages start anew.
  DisplayMemory& memory = w.state().memory;
  // A change of mode clears the averages and records the new row. CalibrationSamplesOfRow later
  // checks that row.
  if (memory.calibrationRow != mode) {
    memory.calibrationAverages = {};
    memory.calibrationRow = mode;
  }
  SampleSelectedMode(w, in, mode);
}

void ClearCalibrationAverages(DisplayState& state) { state.memory.calibrationAverages = {}; }

bool HasCalibrationSamples(const DisplayState& state) {
  for (const CalibrationAverage& pair : state.memory.calibrationAverages)
    if (pair.count != 0) return true;
  return false;
}

CalibrationPairs CalibrationSamplesOfRow(const DisplayState& state, int row) {
  // Averages collected under another row give empty pairs.
  if (state.memory.calibrationRow != row) return {};
  return state.memory.calibrationAverages;
}

void ShowCalibrationStep(DisplayState& state, int row, std::string_view referenceText,
                         std::optional<double> coefficient) {
  ControlWriter w(state);
  const auto cell = [&](int col, int r, std::string text) { w.CellText(kCalibrationGrid, col, r, std::move(text)); };
  const std::string reference(referenceText);
  if (coefficient) cell(4, row, ShowShortest(*coefficient));
  // Each row resets its own cells. A row not listed here, such as 5, only gets its coefficient in
  // column 4.
  if (row == 2) {
    cell(1, 2, "0");
    cell(0, 0, "0");
  } else if (row == 3) {
    cell(1, 3, reference);
    cell(0, 0, "0");
  } else if (row == 12) {
    cell(1, 12, "0");
    cell(2, 12, "0");
    cell(0, 0, "0");
  } else if (row >= 13) {
    cell(1, row, reference);
    cell(0, 0, "");
  }
  // Only the averages are cleared; calibrationRow stays, so the same mode keeps sampling into
  // fresh averages.
  ClearCalibrationAverages(state);
}

}  // namespace vudero
