// SPDX-License-Identifier: Apache-2.0
#include "model/current_values.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/config_layout.h"
#include "model/image_access.h"
#include "model/number_format.h"

namespace vudero {
namespace {

// Adds the integer that i32 reads at A to the single that f reads at A + 4, giving the whole part
// plus its fraction as one double; 1234 and 0.25 give 1234.25.
double ReadTotal(const ImageReader& r, std::size_t A) {
  return static_cast<double>(r.i32(A)) + static_cast<double>(r.f(A + 4));
}

// Two hex digits of one byte, so a BCD byte shows as its decimal digits: 0x09 gives "09".
std::string Hex2(std::uint8_t b) { return HexText(b, 2); }

// Hours are not taken modulo 24, so a count of a day or more shows 24 hours or more; 3725 seconds
// gives "01:02:05".
std::string TimeOfDayText(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// One line of the fault text: a bit of the fault word, or -1 for a row that follows the separate
// link-fault flag instead; each text carries its own trailing separator.
struct FaultRow {
  int bit;  // -1: the indicator's link fault
  std::string_view text;
};

// Rows are in display order, not bit order: bits 0 to 11, the link fault, bits 14 and 15, then bit
// 12. Bit 13 and the bits above 15 have no row, so they add no text.
constexpr std::array<FaultRow, 16> kFaultRows{{
    {0, "Нет возбуждения, "},
    {1, "Нет воды, "},
    {2, "G1min, "},
    {3, "G1max, "},
    {4, "G2min, "},
    {5, "G2max, "},
    {6, "dT, "},
    {7, "T3, "},
    {8, "T1, "},
    {9, "T2, "},
    {10, "P1, "},
    {11, "P2, "},
    {-1, "RS485 "},
    {14, "Останов по TimeOut "},
    {15, "Останов по ошибке G2T2 "},
    {12, "Режим конфигурирования "},
}};

// Calls `each` with the text of every fault that is on, in display order.
template <typename Each>
void ForEachFault(std::uint32_t faultWord, bool linkFault, Each each) {
  for (const auto& row : kFaultRows) {
    // A row is on when its bit is set, or for the -1 row when linkFault is set; a fault word of
    // 0x0005 turns on the rows of bits 0 and 2.
    const bool on = row.bit < 0 ? linkFault : ((faultWord >> row.bit) & 1u) != 0;
    if (on) each(std::string_view(row.text));
  }
}

}  // namespace

// Copies the seven clock bytes raw, without BCD conversion; the formatting functions below turn
// them into text or numbers.
DeviceClock DecodeDeviceClock(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  DeviceClock c;
  c.year = r.u8(addr::ClockYear);
  c.month = r.u8(addr::ClockMonth);
  c.day = r.u8(addr::ClockDay);
  c.weekday = r.u8(addr::ClockWeekday);
  c.hour = r.u8(addr::ClockHour);
  c.minute = r.u8(addr::ClockMinute);
  c.second = r.u8(addr::ClockSecond);
  return c;
}

// Each field is read at its own address in the same image; the five totals go through ReadTotal,
// and the clock is decoded again from the same image.
CurrentValues DecodeCurrentValues(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  CurrentValues v;
  v.flowG1Vol = r.f(addr::FlowG1Vol);
  v.flowG2Vol = r.f(addr::FlowG2Vol);
  v.flowG1Mass = r.f(addr::FlowG1Mass);
  v.flowG2Mass = r.f(addr::FlowG2Mass);
  v.tempT1 = r.f(addr::TempT1);
  v.tempT2 = r.f(addr::TempT2);
  v.tempT3 = r.f(addr::TempT3);
  v.pressP1 = r.f(addr::PressP1);
  v.pressP2 = r.f(addr::PressP2);
  v.powerW = r.f(addr::PowerW);
  v.flowDeviation = r.f(addr::FlowDeviation);
  v.freqF2 = r.f(addr::FreqF2);
  v.enthalpyH1 = r.f(addr::EnthalpyH1);
  v.enthalpyH2 = r.f(addr::EnthalpyH2);
  v.densityD1 = r.f(addr::DensityD1);
  v.densityD2 = r.f(addr::DensityD2);
  v.graphT21 = r.f(addr::GraphT21);
  v.totalV1 = ReadTotal(r, addr::TotalV1);
  v.totalV2 = ReadTotal(r, addr::TotalV2);
  v.totalM1 = ReadTotal(r, addr::TotalM1);
  v.totalM2 = ReadTotal(r, addr::TotalM2);
  v.totalQ = ReadTotal(r, addr::TotalQ);
  v.timeRun = r.u32(addr::TimeRun);
  v.timeOn = r.u32(addr::TimeOn);
  v.timeGMin = r.u32(addr::TimeGMin);
  v.timeGMax = r.u32(addr::TimeGMax);
  v.timeDt = r.u32(addr::TimeDt);
  v.timeErr = r.u32(addr::TimeErr);
  v.hourCount = r.u32(addr::HourCount);
  v.dayCount = r.u32(addr::DayCount);
  v.monthCount = r.u32(addr::MonthCount);
  v.clock = DecodeDeviceClock(image);
  v.faultWord = r.u32(addr::FaultWord);
  return v;
}

// A zero day or month, as in an image that was never filled, counts as no device data.
bool HasDeviceData(const DeviceClock& clock) { return clock.day != 0 && clock.month != 0; }

std::string ClockTimeText(const DeviceClock& c) { return Hex2(c.hour) + ":" + Hex2(c.minute) + ":" + Hex2(c.second); }

// The year is always prefixed with "20", so only years of that century can be shown.
std::string ClockCaption(const DeviceClock& c) {
  return ClockTimeText(c) + " " + Hex2(c.day) + "/" + Hex2(c.month) + "/20" + Hex2(c.year);
}

// Converts each byte with BcdValue without checking it; callers check IsValidTimeOfDay first.
// Taking 0x12, 0x30 and 0x05 as 12, 30 and 5 gives 45005.
int SecondsOfDay(const DeviceClock& c) {
  return BcdValue(c.hour) * 3600 + BcdValue(c.minute) * 60 + BcdValue(c.second);
}

bool IsValidTimeOfDay(const DeviceClock& c) {
  // Both nibbles must be decimal digits before the value is bounded, so 0x1A fails on its low
  // nibble and an hour of 0x24 fails the bound of 23.
  const auto bcdUpTo = [](std::uint8_t b, int most) { return (b >> 4) <= 9 && (b & 0x0F) <= 9 && BcdValue(b) <= most; };
  return bcdUpTo(c.hour, 23) && bcdUpTo(c.minute, 59) && bcdUpTo(c.second, 59);
}

std::string ClockDifferenceText(int pcSecondsOfDay, const DeviceClock& clock) {
  if (!IsValidTimeOfDay(clock)) return {};
  const int device = SecondsOfDay(clock);
  const std::string text = TimeOfDayText(std::abs(pcSecondsOfDay - device));
  // Equal times also get the sign and read "-00:00:00"; a PC time of 45010 against a device time
  // of 45005 gives "-00:00:05".
  return pcSecondsOfDay >= device ? "-" + text : text;
}

// 5400 seconds gives 1.5 hours.
double CounterHours(std::uint32_t seconds) { return seconds / 3600.0; }

RunningTimeTexts RunningTimeTextsOf(const CurrentValues& v) {
  const auto hours = [](std::uint32_t seconds) { return ShowRounded(CounterHours(seconds), 2); };
  return {{{ctl::LabeledEditTnar, hours(v.timeOn)},
           {ctl::LabeledEditTrab, hours(v.timeRun)},
           {ctl::LabeledEditTerr, hours(v.timeErr)},
           {ctl::LabeledEditTgmin, hours(v.timeGMin)},
           {ctl::LabeledEditTgmax, hours(v.timeGMax)},
           {ctl::LabeledEditdT, hours(v.timeDt)}}};
}

// Joins the texts with their own separators, so the result ends in ", " or " ", and it is empty
// when no fault is on.
std::string FaultText(std::uint32_t faultWord, bool linkFault) {
  std::string text;
  ForEachFault(faultWord, linkFault, [&](std::string_view row) { text += row; });
  return text;
}

std::vector<std::string> FaultItems(std::uint32_t faultWord, bool linkFault) {
  std::vector<std::string> items;
  ForEachFault(faultWord, linkFault, [&](std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.remove_suffix(1);
    items.emplace_back(text);
  });
  return items;
}

std::string FaultHexText(std::uint32_t faultWord) { return HexText(faultWord, 4); }

// Any set bit counts here, including bits with no text row, so the group can show with an empty
// fault text.
bool FaultGroupVisible(std::uint32_t faultWord, bool linkFault) { return faultWord != 0 || linkFault; }

// Computed from volume flow and density rather than taken from the stored flowG2Mass; 10 m3/h at
// 0.98 t/m3 gives 9.8 t/h.
double G2MassFlow(const CurrentValues& v) {
  return static_cast<double>(v.flowG2Vol) * static_cast<double>(v.densityD2);
}
double FlowDifferenceVolume(const CurrentValues& v) {
  return static_cast<double>(v.flowG1Vol) - static_cast<double>(v.flowG2Vol);
}
// Uses the stored G1 mass flow but the computed G2 mass flow from G2MassFlow.
double FlowDifferenceMass(const CurrentValues& v) { return static_cast<double>(v.flowG1Mass) - G2MassFlow(v); }
double TempDifference(const CurrentValues& v) { return static_cast<double>(v.tempT1) - static_cast<double>(v.tempT2); }

}  // namespace vudero
