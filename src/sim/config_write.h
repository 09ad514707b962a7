// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a heat meter takes in a register write: the clock bytes set its clock,
// a command word steps the clock or clears the archives, fields marked with
// 0x8000 are taken in without the mark, and a change of parameters is
// logged as an event.

#include <cstddef>
#include <cstdint>

#include "sim/device_clock.h"
#include "sim/meter_model.h"

namespace vudero::sim {

void ApplyConfigurationWrite(MeterModel& meter, DeviceClock& clock, std::uint32_t address, const std::uint8_t* data,
                             std::size_t length);

// Measured values, counters, the clock and the command word: bytes the
// device keeps itself, so writing them is no parameter change.
bool IsLiveAddress(std::uint32_t address);

}  // namespace vudero::sim
