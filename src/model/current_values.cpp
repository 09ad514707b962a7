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

double ReadTotal(const ImageReader& r, std::size_t A) {
  return static_cast<double>(r.i32(A)) + static_cast<double>(r.f(A + 4));
}

std::string Hex2(std::uint8_t b) { return HexText(b, 2); }

std::string TimeOfDayText(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

struct FaultRow {
  int bit;  // -1: the indicator's link fault
  std::string_view text;
};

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
    const bool on = row.bit < 0 ? linkFault : ((faultWord >> row.bit) & 1u) != 0;
    if (on) each(std::string_view(row.text));
  }
}

}  // namespace

DeviceClock DecodeDeviceClock(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  DeviceClock c;
  c.Year = r.u8(addr::ClockYear);
  c.Month = r.u8(addr::ClockMonth);
  c.Day = r.u8(addr::ClockDay);
  c.Weekday = r.u8(addr::ClockWeekday);
  c.Hour = r.u8(addr::ClockHour);
  c.Minute = r.u8(addr::ClockMinute);
  c.Second = r.u8(addr::ClockSecond);
  return c;
}

CurrentValues DecodeCurrentValues(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  CurrentValues v;
  v.FlowG1Vol = r.f(addr::FlowG1Vol);
  v.FlowG2Vol = r.f(addr::FlowG2Vol);
  v.FlowG1Mass = r.f(addr::FlowG1Mass);
  v.FlowG2Mass = r.f(addr::FlowG2Mass);
  v.TempT1 = r.f(addr::TempT1);
  v.TempT2 = r.f(addr::TempT2);
  v.TempT3 = r.f(addr::TempT3);
  v.PressP1 = r.f(addr::PressP1);
  v.PressP2 = r.f(addr::PressP2);
  v.PowerW = r.f(addr::PowerW);
  v.FlowDeviation = r.f(addr::FlowDeviation);
  v.FreqF2 = r.f(addr::FreqF2);
  v.EnthalpyH1 = r.f(addr::EnthalpyH1);
  v.EnthalpyH2 = r.f(addr::EnthalpyH2);
  v.DensityD1 = r.f(addr::DensityD1);
  v.DensityD2 = r.f(addr::DensityD2);
  v.GraphT21 = r.f(addr::GraphT21);
  v.TotalV1 = ReadTotal(r, addr::TotalV1);
  v.TotalV2 = ReadTotal(r, addr::TotalV2);
  v.TotalM1 = ReadTotal(r, addr::TotalM1);
  v.TotalM2 = ReadTotal(r, addr::TotalM2);
  v.TotalQ = ReadTotal(r, addr::TotalQ);
  v.TimeRun = r.u32(addr::TimeRun);
  v.TimeOn = r.u32(addr::TimeOn);
  v.TimeGMin = r.u32(addr::TimeGMin);
  v.TimeGMax = r.u32(addr::TimeGMax);
  v.TimeDt = r.u32(addr::TimeDt);
  v.TimeErr = r.u32(addr::TimeErr);
  v.HourCount = r.u32(addr::HourCount);
  v.DayCount = r.u32(addr::DayCount);
  v.MonthCount = r.u32(addr::MonthCount);
  v.Clock = DecodeDeviceClock(image);
  v.FaultWord = r.u32(addr::FaultWord);
  return v;
}

bool HasDeviceData(const DeviceClock& clock) { return clock.Day != 0 && clock.Month != 0; }

std::string ClockTimeText(const DeviceClock& c) { return Hex2(c.Hour) + ":" + Hex2(c.Minute) + ":" + Hex2(c.Second); }

std::string ClockCaption(const DeviceClock& c) {
  return ClockTimeText(c) + " " + Hex2(c.Day) + "/" + Hex2(c.Month) + "/20" + Hex2(c.Year);
}

int SecondsOfDay(const DeviceClock& c) {
  return BcdValue(c.Hour) * 3600 + BcdValue(c.Minute) * 60 + BcdValue(c.Second);
}

bool IsValidTimeOfDay(const DeviceClock& c) {
  const auto bcdUpTo = [](std::uint8_t b, int most) { return (b >> 4) <= 9 && (b & 0x0F) <= 9 && BcdValue(b) <= most; };
  return bcdUpTo(c.Hour, 23) && bcdUpTo(c.Minute, 59) && bcdUpTo(c.Second, 59);
}

std::string ClockDifferenceText(int pcSecondsOfDay, const DeviceClock& clock) {
  if (!IsValidTimeOfDay(clock)) return {};
  const int device = SecondsOfDay(clock);
  const std::string text = TimeOfDayText(std::abs(pcSecondsOfDay - device));
  return pcSecondsOfDay >= device ? "-" + text : text;
}

double CounterHours(std::uint32_t seconds) { return seconds / 3600.0; }

RunningTimeTexts RunningTimeTextsOf(const CurrentValues& v) {
  const auto hours = [](std::uint32_t seconds) { return ShowRounded(CounterHours(seconds), 2); };
  return {{{ctl::LabeledEditTnar, hours(v.TimeOn)},
           {ctl::LabeledEditTrab, hours(v.TimeRun)},
           {ctl::LabeledEditTerr, hours(v.TimeErr)},
           {ctl::LabeledEditTgmin, hours(v.TimeGMin)},
           {ctl::LabeledEditTgmax, hours(v.TimeGMax)},
           {ctl::LabeledEditdT, hours(v.TimeDt)}}};
}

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

bool FaultGroupVisible(std::uint32_t faultWord, bool linkFault) { return faultWord != 0 || linkFault; }

double G2MassFlow(const CurrentValues& v) {
  return static_cast<double>(v.FlowG2Vol) * static_cast<double>(v.DensityD2);
}
double FlowDifferenceVolume(const CurrentValues& v) {
  return static_cast<double>(v.FlowG1Vol) - static_cast<double>(v.FlowG2Vol);
}
double FlowDifferenceMass(const CurrentValues& v) { return static_cast<double>(v.FlowG1Mass) - G2MassFlow(v); }
double TempDifference(const CurrentValues& v) { return static_cast<double>(v.TempT1) - static_cast<double>(v.TempT2); }

}  // namespace vudero
