// SPDX-License-Identifier: Apache-2.0
#include "display/cycle_history.h"

#include <algorithm>
#include <array>

#include "display/calibration_grid.h"
#include "model/energy_units.h"
#include "model/number_format.h"

namespace vudero {
namespace {

constexpr std::array<std::string_view, kHistoryColumns> kHistoryHeaders{
    "N",      "Время Дата", "Q,Гкал", "V1,м3",  "V2,м3",   "M1,т",   "M2,т",    "T1,°C",  "Т2,°C",
    "Tхв,°C", "P1,МПа",     "P2,МПа", "P3,МПа", "G1,м3/ч", "G1,т/ч", "G2,м3/ч", "G2,т/ч", "W,Гкал/ч"};

// Schemes with a measured second flow channel; the others show W in its place.
bool HasSecondFlow(unsigned scheme) { return scheme == 3 || scheme == 4 || scheme == 5; }

// The header and the row to write exist, with the history's columns. A
// table of fewer columns is reshaped once, with an empty row after its own
// for the history; after that each pass adds one row and copies nothing.
void PrepareHistoryTable(TextTable& table) {
  if (table.ColumnCount() < kHistoryColumns) {
    TextTable reshaped;
    reshaped.Reset(std::max(table.RowCount(), 1) + 1, kHistoryColumns);
    for (int r = 0; r < table.RowCount(); ++r)
      for (int col = 0; col < table.ColumnCount(); ++col) reshaped.Set(r, col, table.Cell(r, col));
    table = std::move(reshaped);
  }
  while (table.RowCount() < 2) table.AppendRow();
  for (int col = 0; col < kHistoryColumns; ++col) {
    const std::string_view header = kHistoryHeaders[static_cast<std::size_t>(col)];
    // Set only when it differs, so the texts' store does not grow each pass.
    if (table.Cell(0, col) != header) table.Set(0, col, header);
  }
}

}  // namespace

void AppendHistoryRow(DisplayState& state, const CurrentValues& v, const ConfigBlock& c,
                      std::string_view clockCaption) {
  TextTable& table = state.archives.hour.cells;
  state.hourTableHoldsHistory = true;
  PrepareHistoryTable(table);

  const int row = table.RowCount() - 1;
  const double power = double{v.powerW} * kGcalPerMWh;
  const std::string cells[kHistoryColumns] = {
      std::to_string(state.memory.historyCounter++),
      std::string(clockCaption),
      ShowFixed(v.totalQ * kGcalPerMWh, 6, 4),
      ShowFixed(v.totalV1, 6, 4),
      ShowFixed(v.totalV2, 6, 4),
      ShowFixed(v.totalM1, 6, 4),
      ShowFixed(v.totalM2, 6, 4),
      ShowFixed(v.tempT1, 6, 2),
      ShowFixed(v.tempT2, 6, 2),
      ShowFixed(v.tempT3, 6, 2),
      ShowFixed(v.pressP1, 5, 2),
      ShowFixed(v.pressP2, 5, 2),
      ShowFixed(c.p3Set, 5, 2),
      ShowFixed(v.flowG1Vol, 6, 3),
      ShowFixed(v.flowG1Mass, 6, 3),
      HasSecondFlow(c.schemeCode) ? ShowFixed(v.flowG2Vol, 6, 3) : ShowFixed(power, 6, 3),
      HasSecondFlow(c.schemeCode) ? ShowFixed(v.flowG2Mass, 6, 3) : std::string(),
      HasSecondFlow(c.schemeCode) ? ShowFixed(power, 6, 3) : std::string(),
  };
  for (int col = 0; col < kHistoryColumns; ++col) table.Set(row, col, cells[col]);
  table.AppendRow();
}

void StartCycleDisplay(DisplayState& state) {
  TextTable& table = state.archives.hour.cells;
  table.Reset(2, std::max(table.ColumnCount(), kHistoryColumns));
  state.hourTableHoldsHistory = true;
  state.trend.clear();
  ClearCalibrationAverages(state);
}

void AddTrendSample(DisplayState& state, const CurrentValues& v, std::int64_t pcDateTime) {
  TrendRow row;
  row.dateTime = pcDateTime;
  row.tempT1 = v.tempT1;
  row.tempT2 = v.tempT2;
  row.tempT3 = v.tempT3;
  row.flowG1Vol = v.flowG1Vol;
  row.graphT21 = v.graphT21;
  row.pressP1 = v.pressP1;
  row.pressP2 = v.pressP2;
  row.powerW = v.powerW;
  state.trend.push_back(row);
  while (state.trend.size() > kTrendRowLimit) state.trend.pop_front();
}

}  // namespace vudero
