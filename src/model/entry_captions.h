// SPDX-License-Identifier: Apache-2.0
#pragma once
// The captions the window shows beside the entries the configuration
// writer reads, and the row and column captions of its grids. The pages
// build their labels from here and a refused entry is named with the same
// words, so the user finds the field the message speaks of.

#include <array>
#include <string>
#include <string_view>

#include "model/control_names.h"

namespace vudero {

// The caption of an entry; its objectName when it has none of its own.
std::string_view EntryCaption(const ControlName& control);

// A grid cell as the user finds it: the grid's group, its row and column
// captions ("АЦП, mode HI, столбец 3").
std::string CellCaption(const ControlName& grid, int col, int row);

// Row names of the calibration grid, rows 1..17 (index 0 is row 1), and
// the headers of its row 0, columns 1..6.
inline constexpr int kCalibrationModes = 17;
extern const std::array<std::string_view, kCalibrationModes> kCalibrationRowNames;
extern const std::array<std::string_view, 6> kCalibrationHeaders;

// Row names of the ADC register grid, rows 1..10 (index 0 is row 1).
extern const std::array<std::string_view, 10> kAdcGridRowNames;

}  // namespace vudero
