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
  std::uint8_t energyCoefM1 = 0;  // bit 6: enthalpy sources swapped
  std::uint8_t energyCoefM2 = 0;
  std::uint8_t energyCoefM1Low = 0;
  std::uint8_t energyCoefM2Low = 0;

  // Programmed values: m3/h, MPa, °C.
  float g1Set = 0, p1Set = 0, t1Set = 0, g2Set = 0, p2Set = 0, t2Set = 0, t3Set = 0, p3Set = 0;

  std::int16_t du1Size = 0;  // mm
  std::int16_t du2Size = 0;
  std::uint16_t schemeCode = 0;  // index into kSchemeNames; bit 15 marks a pending change
  std::int16_t softwareNumber = 0;

  // Flow limits: % of Gmax, m3/h, Hz, l/pulse.
  float g1uMax = 0, g2uMax = 0, g1MaxFlow = 0, g2MaxFlow = 0, g1uMin = 0, g2uMin = 0;
  std::uint16_t f1Max = 0, f2Max = 0;
  float ki1 = 0, ki2 = 0;
  std::uint8_t g1Mode = 0;
  std::uint8_t g2Mode = 0;  // index into kG2Modes
  std::uint16_t testF1Out = 0;

  std::uint32_t serialNumber = 0;
  std::uint16_t baudIndex = 0;    // index into kBaudRates
  std::uint16_t versionCode = 0;  // software version × 100
  std::uint8_t networkAddress = 0;

  std::int16_t dtMin10 = 0;           // dTmin × 10, °C
  std::int16_t verificationTime = 0;  // shown as value - 1
  std::uint16_t channelMask = 0;      // kChannelBits
  std::int16_t cutoffThreshold = 0;   // % × 1000
  std::uint8_t sampleT3 = 0, sampleP2 = 0, sampleP1 = 0, sampleT2 = 0, sampleT1 = 0, sampleG1 = 0;
  std::uint16_t pressureRange = 0;  // high byte upper bound, low byte lower bound, mA
  std::uint8_t p2Max10 = 0;         // MPa × 10
  std::uint8_t p1Max10 = 0;
  std::uint16_t stopMask = 0;          // fault bits 0..11
  std::uint16_t registrationMask = 0;  // fault bits 0..11
  std::uint8_t sensorType = 0;         // bits 0-1 index into kSensorTypes

  float contractP1 = 0, contractP2 = 0, contractT1 = 0, contractT2 = 0;

  // Calibration and service fields.
  std::int16_t calZero = 0;
  float calFactor = 0;
  std::array<float, 12> calReference{};  // points 4..11 used
  std::array<float, 12> calMeasured{};   // points 4..11 used
  std::int32_t calOffset1 = 0, calOffset2 = 0, calOffset3 = 0;
  float debugValue = 0;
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
