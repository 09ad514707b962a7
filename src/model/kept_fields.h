// SPDX-License-Identifier: Apache-2.0
#pragma once
// Fields of the heat meter / flowmeter block that the device keeps itself
// and a configuration write must not put back as they were read: the
// command bytes, which the device carries out when they arrive, and what
// it measures and counts. Addresses are device addresses.

#include <array>
#include <cstddef>

#include "model/config_layout.h"

namespace vudero {

struct DeviceField {
  std::size_t address;  // of the lowest byte
  std::size_t width;
};

// The command bytes: a service command puts them into the image, and the
// end of its write sets them back to the base, so that they go out once.
inline constexpr DeviceField kClockField{addr::ClockYear, addr::ClockSecond - addr::ClockYear + 1};
inline constexpr DeviceField kCommandWordField{addr::CommandWord, 2};
inline constexpr DeviceField kVerificationWordField{addr::VerificationTime, 2};
inline constexpr std::array<DeviceField, 3> kCommandFields{kClockField, kCommandWordField, kVerificationWordField};

// What the device measures, integrates and counts, and its diagnostics.
inline constexpr std::array<DeviceField, 12> kLiveFields{{
    {addr::FlowG1Vol, addr::CalInputRawFirst},                          // measured values
    {addr::CalInputRawFirst, 44},                                       // calibration inputs, raw and measured
    {addr::AdcRegistersFirst, 12},                                      // ADC chip registers 20..31
    {addr::AdcRegisterLast - 15, 16},                                   // ADC chip registers 0..15
    {addr::AdcCounterOld2, 2},                                          // ADC counters
    {addr::AdcLast0 - 20, 24},                                          // last ADC readings
    {addr::AdDeviation5, addr::AdDeviation0 + 4 - addr::AdDeviation5},  // ADC deviations
    {addr::FaultWord, 4},                                               // fault word
    {addr::TotalV1, addr::TotalQ + 8 - addr::TotalV1},                  // totals
    {addr::MonthCount, addr::TimeErr + 4 - addr::MonthCount},           // archive counts, running times
    {addr::I2cError, 1},                                                // i2c error byte
    {addr::CaptureCounter1 - 6, 8},                                     // capture counters
}};

}  // namespace vudero
