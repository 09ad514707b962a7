// SPDX-License-Identifier: Apache-2.0
#pragma once
// Value tables behind the configuration block's fields: the items of its
// combo boxes, the Du/Gmax table, the fault and channel bit captions.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "model/control_names.h"

namespace vudero {

// Items of `Shema`, by scheme code.
inline constexpr std::array<std::string_view, 14> kSchemeNames{
    "«Нестандартная»", "«ПОДАЧА»",       "«ОБРАТКА»",    "«ПОДАЧА+Р»",       "«ОБРАТКА+P»",
    "«ОТКРЫТАЯ»",      "«РАСХОДОМЕР» ",  "«МАГИСТРАЛЬ»", "«ГВС Циркуляция»", "«Тупиковая ГВС»",
    "«Температура»",   "«Расходомер V»", "«Поверка W»",  "«Источник»"};

// Items of `Du1` (the first seven) and `Du2` (all eight), in mm, and the
// maximum flow put into the G1max / G2max entry when an item is picked.
inline constexpr std::array<std::string_view, 8> kDuItems{"15", "25", "32", "50", "80", "100", "150", "300"};
inline constexpr std::size_t kDu1ItemCount = 7;
inline constexpr std::array<double, 8> kGmaxByDu{6, 16, 30, 60, 160, 300, 600, 1200};

inline constexpr std::array<std::string_view, 5> kBaudRates{"300", "1200", "9600", "38400", "115200"};
// Latin "O" in the unit, as the device documentation writes it.
inline constexpr std::array<std::string_view, 4> kSensorTypes{"1.391 100 Oм", "1.385 100 Oм", "1.391 500 Oм",
                                                              "1.385 500 Oм"};
inline constexpr std::array<std::string_view, 3> kG2Modes{"выкл", "частотн.", "импульсн."};
inline constexpr std::array<std::string_view, 3> kPressureRanges{"0-20", "4-20", "0-5"};

// Items of an energy formula coefficient (Qcfg1_1 .. QcfgG2gr2_3): the
// values a 2-bit coefficient holds, the pattern 3 reading as -1.
inline constexpr int kLowestCoefficient = -1, kHighestCoefficient = 2;
inline constexpr std::array<std::string_view, 4> kCoefficientItems{"-1", "0", "1", "2"};

// Captions of the fault bits 0..11 of `StopMask` / `RegistrationMask`.
inline constexpr std::array<std::string_view, 12> kFaultBitCaptions{
    "Возб", "Элек", "G1min", "G1max", "G2min", "G2max", "dT", "T3err", "T1err", "T2err", "P1err", "P2err"};

// Bits of `ChannelMask`: which measuring channels the device has.
namespace channel_bit {
inline constexpr int T1 = 0, T2 = 1, T3 = 2, P1 = 3, P2 = 4, P3 = 5, G1 = 6, G2 = 7, Q = 9;
}  // namespace channel_bit

// Channel check boxes and their bits in `ChannelMask`.
struct ChannelBit {
  ControlName control;
  int bit;
};
inline constexpr std::array<ChannelBit, 9> kChannelBits{{{ctl::CheckBoxT1, channel_bit::T1},
                                                         {ctl::CheckBoxT2, channel_bit::T2},
                                                         {ctl::CheckBoxT3, channel_bit::T3},
                                                         {ctl::CheckBoxP1, channel_bit::P1},
                                                         {ctl::CheckBoxP2, channel_bit::P2},
                                                         {ctl::CheckBoxP3, channel_bit::P3},
                                                         {ctl::CheckBoxG1, channel_bit::G1},
                                                         {ctl::CheckBoxG2, channel_bit::G2},
                                                         {ctl::CheckBoxQ, channel_bit::Q}}};

// Item text of a table, or nothing for an index outside it.
template <std::size_t N>
constexpr std::optional<std::string_view> ItemText(const std::array<std::string_view, N>& items, long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
  return items[static_cast<std::size_t>(index)];
}

// The maximum flow for an item of `Du1` (channel 1) or `Du2` (channel 2);
// nothing when the item does not exist.
constexpr std::optional<double> MaxFlowForDuItem(int channel, int itemIndex) {
  const std::size_t count = channel == 1 ? kDu1ItemCount : kDuItems.size();
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= count) return std::nullopt;
  return kGmaxByDu[static_cast<std::size_t>(itemIndex)];
}

}  // namespace vudero
