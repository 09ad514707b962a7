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
  std::uint8_t year = 0;  // within the century
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t weekday = 0;  // 0 = Sunday
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
};

struct CurrentValues {
  // Measured (singles): m3/h, t/h, °C, MPa, MW, Hz, kJ/kg, t/m3.
  float flowG1Vol = 0, flowG2Vol = 0, flowG1Mass = 0, flowG2Mass = 0;
  float tempT1 = 0, tempT2 = 0, tempT3 = 0;
  float pressP1 = 0, pressP2 = 0;
  float powerW = 0;
  float flowDeviation = 0, freqF2 = 0;
  float enthalpyH1 = 0, enthalpyH2 = 0;
  float densityD1 = 0, densityD2 = 0;
  float graphT21 = 0;

  // Totals, whole part + fraction: m3, t, MWh.
  double totalV1 = 0, totalV2 = 0, totalM1 = 0, totalM2 = 0, totalQ = 0;

  // Operating-time counters, seconds. Unsigned like the same counters in
  // the archive records: a time never counts below zero.
  std::uint32_t timeRun = 0, timeOn = 0, timeGMin = 0, timeGMax = 0, timeDt = 0, timeErr = 0;

  // Archive records written so far.
  std::uint32_t hourCount = 0, dayCount = 0, monthCount = 0;

  DeviceClock clock;
  std::uint32_t faultWord = 0;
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
