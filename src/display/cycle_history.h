// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rows that cyclic reading appends to the hourly table, and the trend
// table of the graph tab.

#include <string_view>

#include "display/display_state.h"
#include "model/config_block.h"
#include "model/current_values.h"

namespace vudero {

inline constexpr int kHistoryColumns = 18;

// The history row of this pass goes into the last row of the hourly table,
// which then grows by one empty row; `clockCaption` is the clock group's.
void AppendHistoryRow(DisplayState& state, const CurrentValues& v, const ConfigBlock& c, std::string_view clockCaption);

// Cycle start: the hourly table down to its header and one empty row, the
// trend emptied, the calibration averages cleared.
void StartCycleDisplay(DisplayState& state);

// One trend row at the computer's time; the oldest rows go beyond 1000.
void AddTrendSample(DisplayState& state, const CurrentValues& v, std::int64_t pcDateTime);

}  // namespace vudero
