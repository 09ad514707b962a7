// SPDX-License-Identifier: Apache-2.0
#pragma once
// Current values, totals, time counters, archive write counts, the device
// clock and the fault word of the heat meter / flowmeter block.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/config_block.h"
#include "model/control_names.h"

namespace vudero {

// Raw packed-BCD bytes of the device clock.
struct DeviceClock {
  std::uint8_t Year = 0;  // within the century
  std::uint8_t Month = 0;
  std::uint8_t Day = 0;
  std::uint8_t Weekday = 0;  // 0 = Sunday
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t Second = 0;
};

struct CurrentValues {
  // Measured (singles): m3/h, t/h, °C, MPa, MW, Hz, kJ/kg, t/m3.
  float FlowG1Vol = 0, FlowG2Vol = 0, FlowG1Mass = 0, FlowG2Mass = 0;
  float TempT1 = 0, TempT2 = 0, TempT3 = 0;
  float PressP1 = 0, PressP2 = 0;
  float PowerW = 0;
  float FlowDeviation = 0, FreqF2 = 0;
  float EnthalpyH1 = 0, EnthalpyH2 = 0;
  float DensityD1 = 0, DensityD2 = 0;
  float GraphT21 = 0;

  // Totals, whole part + fraction: m3, t, MWh.
  double TotalV1 = 0, TotalV2 = 0, TotalM1 = 0, TotalM2 = 0, TotalQ = 0;

  // Operating-time counters, seconds. Unsigned like the same counters in
  // the archive records: a time never counts below zero.
  std::uint32_t TimeRun = 0, TimeOn = 0, TimeGMin = 0, TimeGMax = 0, TimeDt = 0, TimeErr = 0;

  // Archive records written so far.
  std::uint32_t HourCount = 0, DayCount = 0, MonthCount = 0;

  DeviceClock Clock;
  std::uint32_t FaultWord = 0;
};

CurrentValues DecodeCurrentValues(const ConfigImageBytes& image);
DeviceClock DecodeDeviceClock(const ConfigImageBytes& image);

// The image holds device data only when both day and month are set.
bool HasDeviceData(const DeviceClock& clock);

// "hh:mm:ss" and "hh:mm:ss dd/mm/20yy", each field the two hex digits of
// its BCD byte.
std::string ClockTimeText(const DeviceClock& clock);
std::string ClockCaption(const DeviceClock& clock);

// Seconds since midnight of the device clock.
int SecondsOfDay(const DeviceClock& clock);

// Hour, minute and second are BCD digits of a time of day (00:00:00 to
// 23:59:59).
bool IsValidTimeOfDay(const DeviceClock& clock);

// |PC time - device time| as "hh:mm:ss", with a leading "-" when the PC
// time is not earlier than the device time; empty when the device clock
// holds no valid time of day.
std::string ClockDifferenceText(int pcSecondsOfDay, const DeviceClock& clock);

double CounterHours(std::uint32_t seconds);

// One running-time field of the window and its text: the counter in hours,
// two decimals (ties to even). The window, the printed form and the export
// all take these texts, so a counter reads the same everywhere.
struct RunningTimeText {
  ControlName objectName;
  std::string text;
};
// LabeledEditTnar, LabeledEditTrab, LabeledEditTerr, LabeledEditTgmin,
// LabeledEditTgmax, LabeledEditdT, in this order.
using RunningTimeTexts = std::array<RunningTimeText, 6>;
RunningTimeTexts RunningTimeTextsOf(const CurrentValues& v);

// The fault texts in display order; `linkFault` is the indicator's link
// fault word being non-zero.
// The same faults one text each, without their separators.
std::vector<std::string> FaultItems(std::uint32_t faultWord, bool linkFault);
std::string FaultText(std::uint32_t faultWord, bool linkFault);
// Upper-case hex, at least four digits.
std::string FaultHexText(std::uint32_t faultWord);
bool FaultGroupVisible(std::uint32_t faultWord, bool linkFault);

// Values computed by the program, not stored in the device.
double G2MassFlow(const CurrentValues& v);            // FlowG2Vol × DensityD2
double FlowDifferenceVolume(const CurrentValues& v);  // G1 - G2, m3/h
double FlowDifferenceMass(const CurrentValues& v);    // G1 mass - G2 mass, t/h
double TempDifference(const CurrentValues& v);        // t1 - t2

}  // namespace vudero
