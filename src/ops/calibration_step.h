// SPDX-License-Identifier: Apache-2.0
#pragma once
// The calibration step of a configuration write: the averages collected on
// the service page turn into the device's calibration coefficients in
// ConfigImage, before the controls are encoded.

#include <array>
#include <optional>
#include <string_view>

#include "model/config_block.h"

namespace vudero {

// Running average of one calibration channel.
struct CalibrationAverage {
  double sum = 0;
  int count = 0;
  double Value() const { return count == 0 ? 0.0 : sum / count; }
};

// Pair 1 serves the flow channel and rows 13..17; pairs 2..4 the three
// resistance channels of row 12.
using CalibrationPairs = std::array<CalibrationAverage, 4>;

struct CalibrationStep {
  int row = 1;                     // the selected row of `StringGridKlbr`, 1..17
  std::string_view referenceText;  // column 2 of that row
  float g1Max = 0;                 // G1max of the last read, m3/h
};

// Writes the selected row's coefficients into `image` and returns the value
// column 4 shows for it (nothing for rows 1 and 12). ConversionError naming
// the reference cell when the row needs a reference and its text is no
// number; WriteRefused, saying why, when the row has no samples, divides
// by an average (or G1max) of 0, or would give a coefficient that is no
// finite single. The image is then unchanged.
std::optional<double> ApplyCalibrationStep(ConfigImageBytes& image, const CalibrationStep& step,
                                           const CalibrationPairs& averages);

}  // namespace vudero
