// SPDX-License-Identifier: Apache-2.0
#pragma once
// The configuration and identity fields of the heat meter / flowmeter
// block, decoded from the byte-reversed ConfigImage.

#include <array>
#include <cstdint>
#include <string>

#include "model/device_images.h"

namespace vudero {

using ConfigImageBytes = std::array<std::uint8_t, kConfigSize>;

struct ConfigBlock {
  // Energy formula: three 2-bit coefficients each (CoefficientOf).
  std::uint8_t EnergyCoefM1 = 0;  // bit 6: enthalpy sources swapped
  std::uint8_t EnergyCoefM2 = 0;
  std::uint8_t EnergyCoefM1Low = 0;
  std::uint8_t EnergyCoefM2Low = 0;

  // Programmed values: m3/h, MPa, °C.
  float G1Set = 0, P1Set = 0, T1Set = 0, G2Set = 0, P2Set = 0, T2Set = 0, T3Set = 0, P3Set = 0;

  std::int16_t Du1Size = 0;  // mm
  std::int16_t Du2Size = 0;
  std::uint16_t SchemeCode = 0;  // index into kSchemeNames; bit 15 marks a pending change
  std::int16_t SoftwareNumber = 0;

  // Flow limits: % of Gmax, m3/h, Hz, l/pulse.
  float G1UMax = 0, G2UMax = 0, G1MaxFlow = 0, G2MaxFlow = 0, G1UMin = 0, G2UMin = 0;
  std::uint16_t F1Max = 0, F2Max = 0;
  float Ki1 = 0, Ki2 = 0;
  std::uint8_t G1Mode = 0;
  std::uint8_t G2Mode = 0;  // index into kG2Modes
  std::uint16_t TestF1Out = 0;

  std::uint32_t SerialNumber = 0;
  std::uint16_t BaudIndex = 0;    // index into kBaudRates
  std::uint16_t VersionCode = 0;  // software version × 100
  std::uint8_t NetworkAddress = 0;

  std::int16_t DTMin10 = 0;           // dTmin × 10, °C
  std::int16_t VerificationTime = 0;  // shown as value - 1
  std::uint16_t ChannelMask = 0;      // kChannelBits
  std::int16_t CutoffThreshold = 0;   // % × 1000
  std::uint8_t SampleT3 = 0, SampleP2 = 0, SampleP1 = 0, SampleT2 = 0, SampleT1 = 0, SampleG1 = 0;
  std::uint16_t PressureRange = 0;  // high byte upper bound, low byte lower bound, mA
  std::uint8_t P2Max10 = 0;         // MPa × 10
  std::uint8_t P1Max10 = 0;
  std::uint16_t StopMask = 0;          // fault bits 0..11
  std::uint16_t RegistrationMask = 0;  // fault bits 0..11
  std::uint8_t SensorType = 0;         // bits 0-1 index into kSensorTypes

  float ContractP1 = 0, ContractP2 = 0, ContractT1 = 0, ContractT2 = 0;

  // Calibration and service fields.
  std::int16_t CalZero = 0;
  float CalFactor = 0;
  std::array<float, 12> CalReference{};  // points 4..11 used
  std::array<float, 12> CalMeasured{};   // points 4..11 used
  std::int32_t CalOffset1 = 0, CalOffset2 = 0, CalOffset3 = 0;
  float DebugValue = 0;
};

ConfigBlock DecodeConfig(const ConfigImageBytes& image);

// Coefficient n (0..2: h1, h2, h3) of an energy formula byte; the bit
// pattern 3 reads as -1.
constexpr int CoefficientOf(std::uint8_t byte, int n) {
  const int c = (byte >> (2 * n)) & 3;
  return c == 3 ? -1 : c;
}

// Bits of coefficient n holding `value` (-1 becomes the pattern 3).
constexpr std::uint8_t SetCoefficient(int value, int n) { return static_cast<std::uint8_t>((value & 3) << (2 * n)); }

// "4-20" for 0x1404: lower bound (low byte) "-" upper bound (high byte).
std::string PressureRangeText(std::uint16_t range);

// dTmin in °C, the low-flow cut-off in %, the sensor ranges in MPa.
double DTMinValue(const ConfigBlock& c);
double CutoffThresholdValue(const ConfigBlock& c);
double P1MaxValue(const ConfigBlock& c);
double P2MaxValue(const ConfigBlock& c);

// Calibration grid column 4: reference ÷ measured of point i, 0 when the
// measured value is 0.
double CalibrationRatio(const ConfigBlock& c, int point);

}  // namespace vudero
