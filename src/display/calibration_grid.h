// SPDX-License-Identifier: Apache-2.0
#pragma once
// The calibration grid `StringGridKlbr` of the service page: the stored
// coefficients on every pass and, while the page is active, the running
// averages of the selected calibration mode.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "display/control_writer.h"
#include "model/config_block.h"
#include "model/current_values.h"
#include "model/entry_captions.h"
#include "model/service_diagnostics.h"

namespace vudero {

inline constexpr ControlName kCalibrationGrid = ctl::StringGridKlbr;

// Init_Labels: the headers of row 0 (columns 1..6) and the row names of
// column 0.
void LabelCalibrationGrid(DisplayState& state);

struct CalibrationInputs {
  const ConfigBlock& config;
  const CurrentValues& current;
  const ServiceDiagnostics& diagnostics;
  bool servicePageActive = false;
  int mode = 0;  // checked RadioButton1..17; 0 counts as mode 1
};

void ShowCalibrationGrid(ControlWriter& w, const CalibrationInputs& in);

// Cleared when cyclic reading starts and after a calibration step.
void ClearCalibrationAverages(DisplayState& state);

// Whether a calibration step has samples to work on.
bool HasCalibrationSamples(const DisplayState& state);
// The averages a step of `row` works on: none when they were collected
// while another row was selected (the step then says so and writes
// nothing).
CalibrationPairs CalibrationSamplesOfRow(const DisplayState& state, int row);

// What the grid shows once the step of `row` has written its coefficients
// (`coefficient`: column 4, as ApplyCalibrationStep returned it), and the
// averages cleared for the next samples.
void ShowCalibrationStep(DisplayState& state, int row, std::string_view referenceText,
                         std::optional<double> coefficient);

}  // namespace vudero
