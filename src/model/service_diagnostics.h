// SPDX-License-Identifier: Apache-2.0
#pragma once
// Service diagnostics of the heat meter block: capture counters, ADC
// readings and registers, the calibration inputs.

#include <array>
#include <cstdint>
#include <string>

#include "model/config_block.h"
#include "model/config_fields.h"
#include "model/control_values.h"

namespace vudero {

// The five calibration inputs.
enum CalInput : int { CalR1 = 0, CalR2 = 1, CalP1Current = 2, CalP2Current = 3, CalR3 = 4 };

struct ServiceDiagnostics {
  std::array<std::uint16_t, 4> captureCounters{};  // c1..c4
  std::uint8_t i2cError = 0;
  std::array<std::uint32_t, 4> adDeviations{};  // ADC deviations 0, 1, 2, 5
  std::array<std::int32_t, 6> adcLast{};        // AdcLast0..AdcLast5
  std::uint8_t adcCounterOld1 = 0, adcCounterOld2 = 0;
  std::array<float, 5> calInputMeasured{};      // by CalInput
  std::array<float, 5> calInputRaw{};           // by CalInput
  std::array<std::uint8_t, 32> adcRegisters{};  // r = 0..31
};

ServiceDiagnostics DecodeServiceDiagnostics(const ConfigImageBytes& image);

// How the four capture counters c1..c4 lie to one another, as the service
// page shows them.
struct CaptureDifferences {
  // TCNT3_int4_0..3: each counter minus the smallest of the four.
  std::array<int, 4> aboveSmallest{};
  // Panel8, Panel16, Panel18, Panel22: each counter minus c1, so the first
  // is always 0; a zero c3 or c4 (no capture) gives 0, not a difference.
  std::array<int, 4> afterFirst{};
};
CaptureDifferences CaptureDifferencesOf(const std::array<std::uint16_t, 4>& c);

// ECFG0..ECFG7: registers 4g..4g+3 as two hex digits each, space-separated.
std::string AdcRegisterGroupText(const std::array<std::uint8_t, 32>& regs, int group);

// Gain, channel and unipolar switch of the ADC, from registers 18 and 19.
int AdcGain(const std::array<std::uint8_t, 32>& regs);
int AdcChannel(const std::array<std::uint8_t, 32>& regs);
bool AdcUniPolar(const std::array<std::uint8_t, 32>& regs);

// The cells of `StringGridAD`, keyed by CellKey("StringGridAD", col, row):
// row names, decimal and hex of r = 0..15, the writable r = 16..19 in
// column 3 rows 2..5, and the i2c error byte at (3, 15).
ControlValues AdcGridCells(const std::array<std::uint8_t, 32>& regs, std::uint8_t i2cError);

}  // namespace vudero
