// SPDX-License-Identifier: Apache-2.0
#include "archive/event_text.h"

#include <array>
#include <string_view>

namespace vudero {
namespace {

// This bit is checked only after the five fixed negative codes, which all carry it. Any other code
// with this bit, such as -6 (0xFFFA), shows the configuration text alone.
constexpr std::uint16_t kConfigModeBit = 0x1000;

// Entry i names bit i of the error code. Bit 12 never reaches the list, and bits 13 to 15 have no
// entry, so they show only in the hex.
constexpr std::array<std::string_view, 12> kErrorTexts{" Нет возбуждения, ",
                                                       " Нет воды, ",
                                                       " G1min, ",
                                                       " G1max, ",
                                                       " G2min, ",
                                                       " G2max, ",
                                                       " dT, ",
                                                       " T3, ",
                                                       " T1, ",
                                                       " T2, ",
                                                       " P1, ",
                                                       " P2, "};

// Always writes four uppercase digits, zero-padded, highest nibble first: 0x2A gives 002A.
void AppendHex4(std::string& out, std::uint16_t v) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
}

void AppendCorrection(std::string& out, std::string_view lead, std::uint16_t what, std::uint16_t count) {
  out += lead;
  AppendHex4(out, what);
  out += " Число измененных байт:0x";
  AppendHex4(out, count);
}

}  // namespace

void EventText(std::int16_t code, std::uint16_t what, std::uint16_t count, bool linkFault, std::string& out) {
  out.clear();
  const auto bits = static_cast<std::uint16_t>(code);
  switch (code) {
    case -1:
      out = "       Выключение прибора";
      return;
    case -2:
      out = "Включение прибора";
      return;
    case -3:
      out = "Корр. времени";
      return;
    case -4:
      AppendCorrection(out, "Корр. пар:0x", what, count);
      return;
    case -5:
      AppendCorrection(out, "Корр. врем. и пар:0x", what, count);
      return;
    default:
      break;
  }
  if (bits & kConfigModeBit) {
    out = "--Включен Режим конфигурирования--";
    return;
  }
  // For example, code 5 gives 0x0005 followed by the texts of bits 0 and 2, in bit order.
  out = "Ошибки 0x";
  AppendHex4(out, bits);
  // A zero code still runs the loop, which then adds nothing, and it can still get the bus suffix.
  if (bits == 0) out += " Нет ошибок ";
  for (std::size_t bit = 0; bit < kErrorTexts.size(); ++bit) {
    if (bits & (1u << bit)) out += kErrorTexts[bit];
  }
  if (linkFault) out += " RS485 ";
}

}  // namespace vudero
