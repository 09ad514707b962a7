// SPDX-License-Identifier: Apache-2.0
#include "model/service_diagnostics.h"

#include <algorithm>
#include <string_view>

#include "model/config_layout.h"
#include "model/entry_captions.h"
#include "model/image_access.h"
#include "model/number_format.h"

namespace vudero {
namespace {

// The order follows adDeviations: indices 0..3 hold deviations 0, 1, 2 and 5.
constexpr std::array<std::size_t, 4> kAdDeviationAddresses{addr::AdDeviation0, addr::AdDeviation1, addr::AdDeviation2,
                                                           addr::AdDeviation5};

}  // namespace

ServiceDiagnostics DecodeServiceDiagnostics(const ConfigImageBytes& image) {
  const ImageReader r{image.data(), kConfigSize};
  ServiceDiagnostics d;
  for (std::size_t i = 0; i < 4; ++i) {
    // Counter c1 sits at CaptureCounter1 and each next one 2 bytes lower: c4 is at CaptureCounter1
    // - 6.
    d.captureCounters[i] = r.u16(addr::CaptureCounter1 - 2 * i);
    d.adDeviations[i] = r.u32(kAdDeviationAddresses[i]);
  }
  d.i2cError = r.u8(addr::I2cError);
  for (std::size_t i = 0; i < 6; ++i) d.adcLast[i] = r.i32(addr::AdcLast0 - 4 * i);
  d.adcCounterOld1 = r.u8(addr::AdcCounterOld1);
  d.adcCounterOld2 = r.u8(addr::AdcCounterOld2);
  // Raw readings R1, R2, P1, P2, R3 run down from A 88, the measured
  // values of the same inputs down from A 112.
  for (std::size_t i = 0; i < 5; ++i) {
    // Input i lies at first + 16 - 4i: R1 (i = 0) at first + 16, R3 (i = 4) at first itself.
    d.calInputRaw[i] = r.f(addr::CalInputRawFirst + 16 - 4 * i);
    d.calInputMeasured[i] = r.f(addr::CalInputMeasuredFirst + 16 - 4 * i);
  }
  // Register k is read at AdcRegisterLast - k, so register 0 has the highest device address.
  for (std::size_t k = 0; k < 32; ++k) d.adcRegisters[k] = r.u8(addr::AdcRegisterLast - k);
  return d;
}

CaptureDifferences CaptureDifferencesOf(const std::array<std::uint16_t, 4>& c) {
  CaptureDifferences d;
  // The counters are widened to int, so differences can go negative instead of wrapping: c = {100,
  // 130, 0, 90} gives aboveSmallest {100, 130, 0, 90} and afterFirst {0, 30, 0, -10}.
  const int smallest = *std::min_element(c.begin(), c.end());
  for (std::size_t i = 0; i < 4; ++i) d.aboveSmallest[i] = c[i] - smallest;
  d.afterFirst[1] = c[1] - c[0];
  d.afterFirst[2] = c[2] == 0 ? 0 : c[2] - c[0];
  d.afterFirst[3] = c[3] == 0 ? 0 : c[3] - c[0];
  return d;
}

std::string AdcRegisterGroupText(const std::array<std::uint8_t, 32>& regs, int group) {
  std::string text;
  // A group outside 0..7 gives empty text; group 2 shows registers 8..11.
  if (group < 0 || group > 7) return text;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) text += ' ';
    text += HexText(regs[4 * static_cast<std::size_t>(group) + i], 2);
  }
  return text;
}

// The gain is the low three bits of register 18, the unipolar switch its bit 4, and the channel
// the low four bits of register 19.
int AdcGain(const std::array<std::uint8_t, 32>& regs) { return regs[18] & 7; }
int AdcChannel(const std::array<std::uint8_t, 32>& regs) { return regs[19] & 15; }
bool AdcUniPolar(const std::array<std::uint8_t, 32>& regs) { return (regs[18] & 0x10) != 0; }

ControlValues AdcGridCells(const std::array<std::uint8_t, 32>& regs, std::uint8_t i2cError) {
  ControlValues cells;
  auto put = [&](int col, int row, std::string text) { cells.Cell(kAdcGridName, col, row).text = std::move(text); };
  // Column 0 takes the row names in rows 1..10.
  for (std::size_t i = 0; i < kAdcGridRowNames.size(); ++i) {
    put(0, static_cast<int>(i) + 1, std::string(kAdcGridRowNames[i]));
  }
  for (int r = 0; r < 16; ++r) {
    // Registers 0..15 fill rows 1..16: decimal in column 1, hex in column 2.
    put(1, r + 1, std::to_string(regs[static_cast<std::size_t>(r)]));
    put(2, r + 1, HexText(regs[static_cast<std::size_t>(r)], 2));
  }
  // Registers 16..19 go to column 3 rows 2..5 (16 - 14 = 2).
  for (int r = 16; r < 20; ++r) put(3, r - 14, HexText(regs[static_cast<std::size_t>(r)], 2));
  put(3, 15, HexText(i2cError, 2));
  return cells;
}

}  // namespace vudero
