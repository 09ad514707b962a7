// SPDX-License-Identifier: Apache-2.0
#pragma once
// Everything the archive decoding reads, gathered from the device images.

#include <array>
#include <cstddef>
#include <cstdint>

#include "archive/archive_layout.h"
#include "model/device_images.h"

namespace vudero {

struct ArchiveSource {
  const std::uint8_t* store = nullptr;  // HeatArchiveStore or IndicatorArchiveBuffer
  std::size_t storeSize = 0;
  ArchiveLayout layout;
  std::array<std::uint32_t, 3> writeCounts{};  // HourCount, DayCount, MonthCount
  int kindCode = 0;
  unsigned schemeCode = 0;
  bool linkFault = false;  // the indicator's bus reports a fault
  int energyUnit = 1;      // ArchiveEnergyUnit
};

// The store and layout of the current mode and system, the counts, kind and
// scheme of the image in ConfigImage, the indicator's link fault word (in
// indicator mode only).
ArchiveSource ArchiveSourceFrom(const DeviceImages& images, int energyUnit);

}  // namespace vudero
