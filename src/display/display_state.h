// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the display pass computes from the images: the state of every named
// control of the main window, the archive tables, the trend table and the
// few values the pass keeps from one run to the next. The window applies
// it to its widgets; the exports and reports read it instead of widgets.
//
// One instance lives as long as the window: controls that a pass does not
// write keep what an earlier pass put there, as on the real window.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_tables.h"
#include "model/control_values.h"
#include "ops/calibration_step.h"

namespace vudero {

// One row of the trend table, as the device sent the values. Each field
// is named after the current value it copies; its comment gives the trend
// table's column.
struct TrendRow {
  std::int64_t dateTime = 0;  // DateTime: the computer's local time, ms since the epoch
  float tempT1 = 0;           // T11
  float tempT2 = 0;           // T2
  float tempT3 = 0;           // Tk: the cold-water temperature
  float flowG1Vol = 0;        // Tn
  float graphT21 = 0;         // T21
  float pressP1 = 0;          // Klap
  float pressP2 = 0;          // Real
  float powerW = 0;           // Base
};
inline constexpr std::size_t kTrendRowLimit = 1000;

// The settings the pass reads.
struct DisplaySettings {
  int energyUnit = 1;                                 // ArchiveEnergyUnit, settings key "GKal"
  std::string heatMeterCaption = "Теплосчётчик ВРТ";  // CapVrtIVP
  std::string indicatorCaption = "Индикатор ВРТ-И";   // CapVrtI
  int networkAddress = 1;                             // of the connection settings; 65 and above is an indicator
};

// The window state of one pass that the pass reads but does not keep.
struct DisplayInputs {
  int extraDecimals = 0;       // 3 while a verification run is shown
  bool cyclicReading = false;  // CycleMode: each read starts the next
  // False where only the current values are wanted (the fleet poller
  // stores the records themselves): the archive tables are left as they are.
  bool decodeArchives = true;
  bool servicePageActive = false;         // "Сервисные настройки" is the active page
  int calibrationMode = 0;                // checked RadioButton1..17; 0 = none (mode 1)
  bool verificationPanelVisible = false;  // GroupBoxPoverka
  int pcSecondsOfDay = 0;                 // the computer's time of day
  std::int64_t pcDateTime = 0;            // the computer's local time, ms since the epoch
};

// The values the pass keeps between runs.
struct DisplayMemory {
  int flowClassG1 = 0;
  int flowClassG2 = 0;
  int lastSchemeShown = 0;
  int historyCounter = 0;
  CalibrationPairs calibrationAverages{};  // pairs 1..4 at 0..3
  int calibrationRow = 0;                  // the calibration mode the averages were collected in
};

struct DisplayState {
  // Named controls by objectName; grid cells by CellKey.
  ControlValues controls;
  // Controls the pass disabled (absent = enabled).
  std::map<std::string, bool, std::less<>> enabled;
  // Controls whose text the pass writes; the others (captions, panels it
  // only shows or hides) keep their own text.
  std::set<std::string, std::less<>> textOwned;

  // "ВРТ", "ВРТ-И" or a flowmeter's name: captions, exports and reports
  // name the device by it.
  std::string deviceName;  // DeviceName
  bool hasDeviceData = false;
  // The faults shown in MemoErr, one text each (empty without device data).
  std::vector<std::string> faultItems;
  // The window caption that the flowmeter set-up asks for; empty = leave it.
  std::string windowTitle;

  // Labels of the printed parameters form, and the ones the pass disabled.
  ControlValues printLabels;
  std::map<std::string, bool, std::less<>> printEnabled;

  ArchiveTables archives;
  bool archivesDecoded = false;  // this pass refilled the archive tables
  // The hourly table holds the rows of cyclic reading, not archive records.
  bool hourTableHoldsHistory = false;

  // The trend table of the graph tab, oldest row first.
  std::deque<TrendRow> trend;  // ArchMem1
  // The chart shows `trend` only while system 1 is selected; otherwise it
  // is bound to a table nothing fills (ArchMem2) and stays empty.
  bool chartShowsTrend = true;

  // Scheme picture to load from the program directory ("\\1.jpg"); empty
  // when the pass keeps the picture shown.
  std::string schemePicture;

  // The pass ended with device data: the text interchange export runs now.
  bool exportNow = false;

  DisplayMemory memory;

  // Lookups that treat a control the pass never wrote as empty, visible and enabled.
  const ControlValue& Control(const ControlName& name) const;
  std::string_view Text(const ControlName& name) const { return Control(name).text; }
  bool IsVisible(const ControlName& name) const { return Control(name).visible; }
  bool IsEnabled(const ControlName& name) const;
  std::string_view CellText(const ControlName& grid, int col, int row) const;
  // A label of the printed form: its text, and whether it is enabled.
  std::string_view PrintText(const ControlName& label) const;
  bool IsPrintEnabled(const ControlName& label) const;
};

}  // namespace vudero
